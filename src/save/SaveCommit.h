// The files of one save point, gathered as text before anything is written, so they land on
// the disk together or not at all (FileHandler::Commit).
#pragma once
#include <exception>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/JsonFields.h"

class SaveCommit {
public:
    struct File {
        std::string dir;  // "" for the slot directory, else a directory under the data directory
        std::string name;
        std::string className;
        std::string text;
        std::string fresh;  // the record of a game never saved, the previous file of a new one
    };

    // Adds the record under `name` in `dir`. A record that cannot be written as text spoils the
    // whole commit (see Error).
    template <class T>
    void Add(T& data, const std::string& dir, const std::string& name) {
        File f{dir, name, T::ClassName, {}, {}};
        try {
            // Text that is not valid UTF-8 is written with replacement characters rather than
            // refused: a save must not fail over one odd name.
            f.text = Dump(ToJson(data));
            T fresh = FreshOf<T>();
            f.fresh = Dump(ToJson(fresh));
        } catch (const std::exception& e) {
            error_ = std::string(T::ClassName) + ": " + e.what();
            return;
        }
        files_.push_back(std::move(f));
    }
    // Adds a file whose text is already made (a restored previous file).
    void AddText(File f) { files_.push_back(std::move(f)); }

    const std::vector<File>& Files() const { return files_; }
    const std::string& Error() const { return error_; }
    // "MainData、RoomData、GameData": what a log line about the commit names.
    std::string ClassNames() const;

private:
    static std::string Dump(const nlohmann::ordered_json& j) {
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    template <class T>
    static T FreshOf() {
        if constexpr (requires { T::Fresh(); }) {
            return T::Fresh();
        } else {
            T t;
            t.NewData();
            return t;
        }
    }

    std::vector<File> files_;
    std::string error_;
};
