// The base of the records saved as whole files (MainData, GameData, RoomData).
#pragma once

class BaseData {
public:
    BaseData() = default;
    BaseData(const BaseData&) = default;
    BaseData(BaseData&&) = default;
    BaseData& operator=(const BaseData&) = default;
    BaseData& operator=(BaseData&&) = default;
    virtual ~BaseData() = default;

    // Applies the values of a brand-new record. Called only on a just-constructed record that
    // starts a new game or device; a record read from a file never gets it.
    virtual void NewData() {}
};
