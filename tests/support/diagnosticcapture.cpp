/*
 * Redirects sf::err into a per-capture buffer for each capture's lifetime and, once
 * installTestAssertionHandler has set the handler, records failed assertions while any capture
 * lives instead of failing the test; the counter lets captures nest.
 */
#include "diagnosticcapture.h"

#include "diagnostics.h"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

namespace
{

std::vector<std::string> g_assertions;
int g_captures = 0;

void recordingHandler(const char* expression, const char* path, int line)
{
    if (g_captures > 0)
    {
        g_assertions.emplace_back(expression);
        return;
    }
    ADD_FAILURE() << "Unexpected assertion failure: " << expression << " (" << path << ":" << line
                  << ")";
}

} // namespace

DiagnosticCapture::DiagnosticCapture() : m_previous_buffer(sf::err().rdbuf(m_errors.rdbuf()))
{
    ++g_captures;
    g_assertions.clear();
}

DiagnosticCapture::~DiagnosticCapture()
{
    --g_captures;
    g_assertions.clear();
    // Restores the buffer saved at construction, so nested captures must end in reverse order of
    // creation.
    sf::err().rdbuf(m_previous_buffer);
}

const std::vector<std::string>& DiagnosticCapture::assertions() const
{
    return g_assertions;
}

void DiagnosticCapture::clear()
{
    m_errors.str("");
    g_assertions.clear();
}

void installTestAssertionHandler()
{
    diag::setAssertionHandler(&recordingHandler);
}
