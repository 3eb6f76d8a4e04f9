#pragma once

// Tuning of the calls made to a shop's web server.
class ServerAdjustOptions
{
public:
    // Least interval between two calls of a worker thread to the server (milliseconds), so that
    // a shared host does not take a synchronisation for a flood.
    static const int MSEC_TIME_BETWEEN_HTTP_CALL = 200;
};
