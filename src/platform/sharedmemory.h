#pragma once
// A named shared memory block between two processes of this program: the main program
// creates it and hands a job to the installer through it.
//
// The block is read and written through its descriptor, at positions checked against
// its size at that moment, never through a mapping: the other side may shrink the block
// at any time, and a mapping would then kill the reader (SIGBUS).
//
// The names are POSIX shared memory names: one leading "/" and no further "/".

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class TOVCaller;

class TOVSharedMemory {
public:
    ~TOVSharedMemory();
    TOVSharedMemory(const TOVSharedMemory &) = delete;
    TOVSharedMemory &operator=(const TOVSharedMemory &) = delete;

    // Opens a block that must already exist, with Owner's rights; never creates one. A
    // block that Owner does not own or that anyone else may read or write is refused
    // (someone else may have written it), as is anything but a regular object, an empty
    // one or one over MaxSize bytes. nullptr on failure.
    static std::unique_ptr<TOVSharedMemory> OpenExisting(const QString &Name,
                                                         const TOVCaller &Owner);
    // Creates a new block of Size zero bytes, readable and writable by this user only
    // (mode 0600). Fails when a block of that name exists. The block is removed again
    // when the returned object goes.
    static std::unique_ptr<TOVSharedMemory> Create(const QString &Name, qsizetype Size);

    static bool IsValidName(const QString &Name);

    // The block's bytes as they are now; nothing when it cannot be read or has grown
    // past MaxSize.
    std::optional<QByteArray> Read() const;
    // Writes Bytes over the start of the block; false, writing nothing, when the block
    // is smaller than Bytes by now (its size is checked just before writing).
    bool Write(const QByteArray &Bytes) const;
    // The block's size now; -1 when it cannot be told.
    qsizetype Size() const;
    QString Name() const { return FName; }

    static constexpr qsizetype MaxSize = 64 * 1024 * 1024;

private:
    TOVSharedMemory() = default;
    QString FName;
    int FFd = -1;
    bool FOwner = false; // created here: removed here
};
