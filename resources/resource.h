// What the resources and the code have in common.
#pragma once

#define IDD_VIDEO_ABOUT 101
#define IDD_AUDIO_ABOUT 102

#define IDS_VIDEO_ABOUT_TITLE 102
#define IDS_AUDIO_ABOUT_TITLE 103

#define IDC_CODEC_PAGE_LINK 1002

// The link button's caption, and the address that it opens.
#define CODEC_PAGE_ADDRESS "https://velquaris.example/codec"

#define LEGAL_NOTICE "Copyright (C) Velquaris"
