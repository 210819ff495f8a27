#include "diagnostics.h"

#include <SFML/System/Err.hpp>

#include <cstdio>
#include <cstdlib>

namespace diag
{
namespace
{

void abortingHandler(const char* expression, const char* path, int line)
{
    std::fprintf(stderr, "%s:%d: Assertion `%s' failed.\n", path, line, expression);
    std::abort();
}

AssertionHandler g_handler = &abortingHandler;

} // namespace

AssertionHandler setAssertionHandler(AssertionHandler handler)
{
    AssertionHandler previous = g_handler;
    g_handler = handler ? handler : &abortingHandler;
    return previous;
}

void report(const char* path, int line, const char* message)
{
    sf::err() << path << " Line: " << line << " " << message << std::endl;
}

void fail(const char* path, int line, const char* message, const char* expression)
{
    report(path, line, message);
#ifndef NDEBUG
    g_handler(expression, path, line);
#else
    (void)expression;
#endif
}

} // namespace diag
