#pragma once

// Broken expectations are reported as one prefixed line on sf::err():
//   <path> Line: <number> <message>
// followed, in builds with assertions, by a failed debug assertion. The path and
// number are fixed constants chosen by each caller, so the lines stay stable when
// the sources move.
namespace diag
{

// Called when a debug assertion fails. The default handler prints the expression
// and aborts; tests install one that records the failure and returns, so code
// after the assertion runs as it would in a release build.
using AssertionHandler = void (*)(const char* expression, const char* path, int line);

// Installs a handler and returns the previous one. Passing nullptr restores the default.
AssertionHandler setAssertionHandler(AssertionHandler handler);

// Writes the prefixed line only.
void report(const char* path, int line, const char* message);

// Fails the debug assertion `expression` without writing anything, for checks
// whose only report is the assertion itself.
void assertion(const char* path, int line, const char* expression);

// Writes the prefixed line, then fails the debug assertion `expression`.
// Without assertions (NDEBUG) only the line is written and the caller goes on.
void fail(const char* path, int line, const char* message, const char* expression);

} // namespace diag
