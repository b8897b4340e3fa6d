// Each prints its sections of the table.
#pragma once

void BenchMjpeg();
void BenchMpeg();
