#pragma once

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

// For the life of one object: everything written to sf::err() is kept, and failed
// debug assertions are recorded instead of aborting, so the code after them runs as
// in a release build. Outside a capture a failed assertion fails the current test.
class DiagnosticCapture
{
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

    std::string errors() const { return m_errors.str(); }
    // The expressions of the assertions that failed, in order.
    const std::vector<std::string>& assertions() const;
    void clear();

private:
    std::ostringstream m_errors;
    std::streambuf* m_previous_buffer;
};

// Installs the handler that fails a test on an unexpected assertion; called by the test main.
void installTestAssertionHandler();
