/*
 * Opens the current list and the next nodediff as two text inputs, whether the list lies on disk
 * or has to be made again. For a list not on disk, openListOf forks a process that applies the
 * earlier nodediff and writes into a pipe, and that process opens its own list through openListOf
 * too. The pipe is read through a TextSource whose close waits for the process, so a failure in
 * the making shows when the list is closed.
 */
#include "step_inputs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "failure_report.h"
#include "list_opening.h"
#include "nodediff.h"
#include "nodelist_session.h"
#include "text_scan.h"
#include "write_all.h"

namespace {

// A read broken off by a signal is tried again; 0 is the end of the pipe, and a negative count is
// a real error.
long readMadeAgain(void *state, char *data, std::size_t room) {
    for (;;) {
        ssize_t count = read(static_cast<MadeAgain *>(state)->descriptor, data, room);
        if (count >= 0 || errno != EINTR)
            return static_cast<long>(count);
    }
}

bool seekMadeAgain(void *, int64_t) {
    errno = ESPIPE;
    return false;
}

int64_t sizeOfMadeAgain(void *) {
    return -1;
}

// The maker ends with the pipe: the list was made only when it ended well.
int closeMadeAgain(void *state) {
    // The descriptor is closed before the wait: a maker blocked on a full pipe then fails in its
    // write and ends, where waiting first could hang for good.
    MadeAgain *made = static_cast<MadeAgain *>(state);
    close(made->descriptor);
    int status = 0;
    while (waitpid(made->maker, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

const char *noWords(void *) {
    return nullptr;
}

const TextSource kMadeAgainSource = {readMadeAgain, seekMadeAgain, sizeOfMadeAgain, closeMadeAgain,
                                     noWords};

bool writeToPipe(void *context, const char *bytes, std::size_t length) {
    return writeAll(*static_cast<int *>(context), bytes, length);
}

bool openListOf(const Network &network, std::ptrdiff_t step, StepInputs *inputs, TextInput *input,
                PackedMember *member, char (&path)[KELVRA_PATH_MAX]);

// The maker's part: step's list written to out, made from the list before
// it (made again in turn, by a process of its own). It reports its own
// failures; its status says whether it made it.
[[noreturn]] void makeAgain(const Network &network, std::ptrdiff_t step, int out,
                            StepInputs *inputs) {
    // The maker fills its own part of the record, as inputs->list is not its to read. After the
    // fork this is the child's copy of the memory, so each process in a chain can use the same
    // fields.
    MakerInputs &maker = inputs->maker;
    const FoundList &found = network.diffs.lists[network.made[step].diff];
    bool made = false;
    if (openListOf(network, step - 1, inputs, &maker.list, &maker.listMember, maker.listPath)) {
        if (openListText(&maker.diff, &maker.diffMember, network.diffs, found, maker.diffPath)) {
            DiffOutput output = {writeToPipe, &out};
            made = applyNodediff(&maker.list, &maker.diff, output, &maker.result, nullptr) &&
                   !maker.list.error && !maker.diff.error;
            closeTextInput(&maker.diff);
        }
        // closeTextInput stands first so that it runs, and waits for the process before this one,
        // even when made is already false.
        made = closeTextInput(&maker.list) == 0 && made;
    }
    // _exit, not exit: the child holds copies of the parent's unflushed stdio buffers, which exit
    // would write a second time.
    _exit(made ? 0 : 1);
}

bool startMakingAgain(const Network &network, std::ptrdiff_t step, StepInputs *inputs,
                      TextInput *input) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        reportFileError(network.made[step].name);
        return false;
    }
    pid_t maker = fork();
    if (maker < 0) {
        reportFileError(network.made[step].name);
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (maker == 0) {
        close(ends[0]);
        makeAgain(network, step, ends[1], inputs);
    }
    // The parent must give up its write end, or the pipe would never come to an end after the
    // maker is done.
    close(ends[1]);
    inputs->madeAgain = MadeAgain{ends[0], maker};
    startTextInput(input, &kMadeAgainSource, &inputs->madeAgain, ends[0], network.made[step].name,
                   reportReadError);
    return true;
}

// Opens the list that step made (-1: the network's newest list).
bool openListOf(const Network &network, std::ptrdiff_t step, StepInputs *inputs, TextInput *input,
                PackedMember *member, char (&path)[KELVRA_PATH_MAX]) {
    // Each step not on disk adds a process: with steps 0, 1 and 2 all unkept, asking for 2 starts
    // its maker, which starts that of 1, which starts that of 0, and that one reads the newest
    // list.
    if (step < 0)
        return openListText(input, member, *network.lists, *network.newest, path);
    const MadeStep &made = network.made[step];
    if (!made.onDisk)
        return startMakingAgain(network, step, inputs, input);
    madeListPath(network, made.name, path);
    if (openTextInput(input, path, reportReadError) == TEXT_OPENED)
        return true;
    reportFileError(path);
    return false;
}

std::ptrdiff_t lastStep(const Network &network) {
    return static_cast<std::ptrdiff_t>(network.madeCount) - 1;
}

} // namespace

bool openStepInputs(const Network &network, std::size_t diff, StepInputs *inputs) {
    std::ptrdiff_t step = lastStep(network);
    inputs->madeSize = step >= 0 && !network.made[step].onDisk ? network.made[step].bytes : -1;
    if (!openListOf(network, step, inputs, &inputs->list, &inputs->listMember, inputs->listPath))
        return false;
    if (openListText(&inputs->diff, &inputs->diffMember, network.diffs, network.diffs.lists[diff],
                     inputs->diffPath))
        return true;
    closeTextInput(&inputs->list);
    return false;
}

bool closeStepInputs(StepInputs *inputs) {
    // The list is closed whatever its result, which counts only for a list made again; for one on
    // disk madeSize is -1 and the answer is true.
    closeTextInput(&inputs->diff);
    return closeTextInput(&inputs->list) == 0 || inputs->madeSize < 0;
}

int listReadPercent(StepInputs *inputs) {
    struct stat status;
    int64_t at = -1, size = -1;
    // A pipe has no size to ask for, so the size recorded by the step that first made the list
    // stands in: 300 of 1200 bytes gives 25. An unknown offset or an empty list gives 0.
    if (inputs->madeSize >= 0) {
        at = textInputOffset(&inputs->list);
        size = inputs->madeSize;
    } else if (fstat(inputs->list.descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        // The file's own offset: a packed list's is that of its archive.
        at = lseek(inputs->list.descriptor, 0, SEEK_CUR);
        size = status.st_size;
    }
    if (at < 0 || size <= 0)
        return 0;
    return at >= size ? 100 : static_cast<int>(at * 100 / size);
}

PlacedMode currentListMode(const Network &network) {
    char path[KELVRA_PATH_MAX];
    currentListPath(network, path);
    return modeOfFile(path);
}
