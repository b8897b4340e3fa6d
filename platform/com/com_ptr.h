#pragma once

#include <utility>

// Holds one reference to a COM object.
template <class Interface>
class ComPtr {
public:
    constexpr ComPtr() = default;
    // Takes a reference of its own.
    ComPtr(Interface* object) : m_object(object) {
        if (m_object) m_object->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(other.Detach()) {}
    ~ComPtr() {
        if (m_object) m_object->Release();
    }

    // By value, so that the new object is referenced before the old one is released.
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    Interface* Get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Hands the reference over to the caller.
    [[nodiscard]] Interface* Detach() { return std::exchange(m_object, nullptr); }

    // The place for a function to store a reference that becomes ours.
    Interface** Put() {
        *this = nullptr;
        return &m_object;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

private:
    Interface* m_object = nullptr;
};
