#pragma once
// A named shared memory block between two processes of this program: the main program
// creates it and hands a job to the installer through it.
//
// The names are POSIX shared memory names: one leading "/" and no further "/".

#include <QString>

#include <memory>

class TOVSharedMemory {
public:
    ~TOVSharedMemory();
    TOVSharedMemory(const TOVSharedMemory &) = delete;
    TOVSharedMemory &operator=(const TOVSharedMemory &) = delete;

    // Opens and maps a block that must already exist; never creates one. A block that
    // anyone but its owner may read or write is refused (it may have been changed by
    // someone else), as is an empty one or one over MaxSize bytes. nullptr on failure.
    static std::unique_ptr<TOVSharedMemory> OpenExisting(const QString &Name);
    // Creates a new block of Size zero bytes, readable and writable by this user only
    // (mode 0600), and maps it. Fails when a block of that name exists. The block is
    // removed again when the returned object goes.
    static std::unique_ptr<TOVSharedMemory> Create(const QString &Name, qsizetype Size);

    static bool IsValidName(const QString &Name);

    char *Data() const { return FData; }
    qsizetype Size() const { return FSize; }
    QString Name() const { return FName; }

    static constexpr qsizetype MaxSize = 64 * 1024 * 1024;

private:
    TOVSharedMemory() = default;
    QString FName;
    char *FData = nullptr;
    qsizetype FSize = 0;
    bool FOwner = false; // created here: removed here
};
