// A temporary directory for one test, removed with everything in it.
#ifndef TESTS_TEMP_DIR_H
#define TESTS_TEMP_DIR_H

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    // Writes content, byte for byte, to name inside the directory.
    void write(const std::string &name, const std::string &content) const;
    // The bytes of name inside the directory; "" when it cannot be read.
    std::string read(const std::string &name) const;
    bool exists(const std::string &name) const;

private:
    std::string path_;
};

#endif
