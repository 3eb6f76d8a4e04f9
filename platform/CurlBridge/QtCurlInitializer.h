#pragma once
// libcurl's process-wide clean-up, when destroyed, of what the first transfer set up
// (CurlLibrary loads and initialises libcurl then). Made once by main before any thread exists,
// and kept until main returns.

class QtCurlInitializer
{
public:
    QtCurlInitializer();
    ~QtCurlInitializer();

    QtCurlInitializer(const QtCurlInitializer&) = delete;
    QtCurlInitializer& operator=(const QtCurlInitializer&) = delete;

    // True while an initializer lives.
    static bool isActive();
};
