#pragma once
// How a project came to be opened, as passed to the model's data-ready hook.
class NetSqlProjectManager
{
public:
    enum TypeProjectInitialisation {
        TYPE_INIT_OPEN = 0,        // an existing project was opened
        TYPE_INIT_CREATE = 1,      // an empty project was created
        TYPE_INIT_FROM_COPY = 2    // a project was created as a copy of another (a demo)
    };
};
