#pragma once
// libcurl's process-wide set-up: global initialisation when made, clean-up when destroyed.
// Made once by main before any thread exists, and kept until main returns.

class QtCurlInitializer
{
public:
    QtCurlInitializer();
    ~QtCurlInitializer();

    QtCurlInitializer(const QtCurlInitializer&) = delete;
    QtCurlInitializer& operator=(const QtCurlInitializer&) = delete;

    // False when libcurl's initialisation failed (network transfers will fail).
    bool isInitialized() const { return mInitialized; }
    // True while an initializer lives.
    static bool isActive();

private:
    bool mInitialized = false;
};
