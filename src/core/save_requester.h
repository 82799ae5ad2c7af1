// How game code asks for the progress to be saved without depending on the
// persistence layer: the save manager registers itself as this service.
#pragma once

class SaveRequester {
public:
    virtual ~SaveRequester() = default;
    virtual void Save() = 0;
};
