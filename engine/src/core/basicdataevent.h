#pragma once

#include "ievent.h"

#include <utility>

// An event that carries one value, set at construction and never changed. With a
// shared pointer the event shares ownership of what it carries for as long as the
// event lives; with a reference it owns nothing.
template <typename T> class BasicDataEvent : public IEvent
{
public:
    explicit BasicDataEvent(T data) : m_data(std::forward<T>(data)) {}

    // A copy of a shared pointer, or the reference itself.
    T getData() const { return m_data; }

private:
    T m_data;
};
