#include "core/plan/run_plan.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "core/plan/collision_suffix.h"
#include "core/plan/name_index.h"
#include "core/plan/step_order.h"
#include "names/number_prefix.h"

namespace plitvane {

namespace {

// Who stands at a file's new name in the target folder now.
enum class HolderKind { None, Self, Listed, Outside };

struct Holder {
    HolderKind kind = HolderKind::None;
    std::int32_t file = kNoFile;  // for Listed
};

class Planner {
  public:
    Planner(const PlanRequest& request, const TargetFolder& target);
    /// `appendNewName(i, names)` appends the new name of the listed file `i` to `names`.
    RunPlan plan(const std::function<void(std::size_t, std::string&)>& appendNewName);

  private:
    // Where a key stands in m_foldedKeys.
    struct KeyBounds {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    // A number and its space, as most runs put in front of a name: the names' room is guessed.
    static constexpr std::size_t kNumberRoom = 8;

    std::size_t count() const { return m_request.listed.size(); }
    std::size_t listedBytes() const;
    bool stopRequested() const { return m_request.stop != nullptr && m_request.stop->load(); }
    void setNewName(std::int32_t file, std::string_view name);
    std::string_view newName(std::int32_t file) const { return m_plan.newName(at(file)); }
    void keyNames();
    KeyBounds foldedKeyOf(std::string_view name);
    std::string_view foldedKey(KeyBounds bounds) const;
    std::string_view newKey(std::int32_t file) const;
    std::string_view listedKey(std::int32_t file) const;
    bool numberTooWide(std::size_t file) const;
    void settleKnownStates();
    void indexClaims();
    void giveSuffixes();
    void indexListedNames();
    Holder holderOf(std::int32_t file) const;
    bool taken(std::string_view key) const;
    std::int32_t listedAt(std::string_view key) const;
    void settleLaterClaimers();
    void settleFirstClaimers();
    void settleChainFrom(std::int32_t file);
    void markUnwritable();

    bool active(std::int32_t file) const { return !m_settled[at(file)]; }
    bool firstClaimer(std::int32_t file) const { return m_firstClaimer[at(file)]; }
    static std::size_t at(std::int32_t file) { return static_cast<std::size_t>(file); }
    PlannedFile& fileAt(std::int32_t file) { return m_plan.files[at(file)]; }

    const PlanRequest& m_request;
    const TargetFolder& m_target;
    const NameComparison m_comparison;
    const bool m_inPlace;  // the target is the source folder, which holds the listed files
    const bool m_movesInPlace;
    RunPlan m_plan;
    // Where the target ignores case, the case-folded names, new and listed, one after another
    // in one buffer; else the names are their keys.
    std::string m_foldedKeys;
    std::vector<KeyBounds> m_foldedNew;
    std::vector<KeyBounds> m_foldedListed;
    std::vector<bool> m_settled;  // the state is decided without looking at others
    std::vector<bool> m_firstClaimer;
    std::vector<bool> m_onPath;        // the chain being followed
    std::vector<std::int32_t> m_path;  // its files, in the order followed
    NameIndex m_claims;
    NameIndex m_listedIndex;
};

Planner::Planner(const PlanRequest& request, const TargetFolder& target)
    : m_request(request),
      m_target(target),
      m_comparison(target.traits().comparison),
      m_inPlace(target.traits().isSourceFolder),
      m_movesInPlace(m_inPlace && request.transfer == Transfer::Move),
      m_claims(request.listed.size()),
      m_listedIndex(m_inPlace ? request.listed.size() : 0) {}

// The names are made first, which takes most of the time: a request to stop is looked at as
// they are, and once more before the states are settled.
RunPlan Planner::plan(const std::function<void(std::size_t, std::string&)>& appendNewName) {
    m_plan.ignoresCase = m_comparison.ignoresCase();
    m_plan.comparisonSure = m_target.traits().comparisonSure;
    m_plan.inPlace = m_inPlace;
    m_plan.files.resize(count());
    m_plan.names.reserve(listedBytes() + count() * kNumberRoom);
    for (std::size_t i = 0; i < count() && !stopRequested(); ++i) {
        PlannedFile& planned = m_plan.files[i];
        planned.nameBegin = static_cast<std::uint32_t>(m_plan.names.size());
        appendNewName(i, m_plan.names);
        planned.nameEnd = static_cast<std::uint32_t>(m_plan.names.size());
    }
    keyNames();
    if (stopRequested()) {
        m_plan.stopped = true;
        return std::move(m_plan);
    }
    if (m_inPlace) {
        indexListedNames();
    }
    settleKnownStates();
    indexClaims();
    if (m_request.collisions == CollisionRule::Suffix) {
        giveSuffixes();
    }
    settleLaterClaimers();
    settleFirstClaimers();
    markUnwritable();
    m_plan.order = orderSteps(m_plan.files, m_movesInPlace);
    return std::move(m_plan);
}

// In a folder where no name can be made, or out of which a move can take none, every file
// that would take a step fails, for the same reason, before anything is tried.
void Planner::markUnwritable() {
    const TargetTraits& traits = m_target.traits();
    PlanState marked = PlanState::Unwritable;
    m_plan.unwritable = traits.unwritable;
    if (!m_plan.unwritable && m_request.transfer == Transfer::Move) {
        marked = PlanState::SourceUnwritable;
        m_plan.unwritable = traits.sourceUnwritable;
    }
    if (!m_plan.unwritable) {
        return;
    }
    for (PlannedFile& file : m_plan.files) {
        if (takesAStep(file.state)) {
            file.state = marked;
        }
    }
}

void Planner::setNewName(std::int32_t file, std::string_view name) {
    PlannedFile& planned = fileAt(file);
    planned.nameBegin = static_cast<std::uint32_t>(m_plan.names.size());
    m_plan.names += name;
    planned.nameEnd = static_cast<std::uint32_t>(m_plan.names.size());
}

std::size_t Planner::listedBytes() const {
    std::size_t bytes = 0;
    for (const std::string_view name : m_request.listed) {
        bytes += name.size();
    }
    return bytes;
}

// Folding seldom changes a name's length: the new and the listed names' bytes are room enough.
void Planner::keyNames() {
    if (!m_comparison.ignoresCase()) {
        return;
    }
    m_foldedKeys.reserve(m_plan.names.size() + listedBytes());
    m_foldedNew.resize(count());
    m_foldedListed.resize(count());
    for (std::size_t i = 0; i < count(); ++i) {
        m_foldedNew[i] = foldedKeyOf(m_plan.newName(i));
        m_foldedListed[i] = foldedKeyOf(m_request.listed[i]);
    }
}

Planner::KeyBounds Planner::foldedKeyOf(std::string_view name) {
    const auto begin = static_cast<std::uint32_t>(m_foldedKeys.size());
    m_comparison.appendKey(m_foldedKeys, name);
    return {begin, static_cast<std::uint32_t>(m_foldedKeys.size())};
}

std::string_view Planner::foldedKey(KeyBounds bounds) const {
    return std::string_view(m_foldedKeys).substr(bounds.begin, bounds.end - bounds.begin);
}

std::string_view Planner::newKey(std::int32_t file) const {
    return m_comparison.ignoresCase() ? foldedKey(m_foldedNew[at(file)]) : newName(file);
}

std::string_view Planner::listedKey(std::int32_t file) const {
    return m_comparison.ignoresCase() ? foldedKey(m_foldedListed[at(file)])
                                      : std::string_view(m_request.listed[at(file)]);
}

// Whether the file's number needs more digits than the width that the user fixed: the plan
// says so before the start, as a run of a million files under a width of six.
bool Planner::numberTooWide(std::size_t file) const {
    const NameOptions& options = m_request.options;
    if (!options.numbering || options.numbers.width <= 0) {
        return false;
    }
    const std::int64_t number = numberAt(options.numbers, static_cast<std::int64_t>(file));
    return NumberWidth(number) > options.numbers.width;
}

// The states that a file's own names and the target decide: Empty, Hidden, TooLong,
// Unchanged, Invalid, Folder.
void Planner::settleKnownStates() {
    m_settled.assign(count(), true);
    const TargetTraits& traits = m_target.traits();
    const bool inSourceFolder = traits.isSourceFolder;
    for (std::size_t i = 0; i < count(); ++i) {
        PlannedFile& file = m_plan.files[i];
        const std::string_view listed = m_request.listed[i];
        const std::string_view name = m_plan.newName(i);
        if (numberTooWide(i)) {
            file.state = PlanState::NumberTooWide;
        } else if (name.empty()) {
            file.state = PlanState::Empty;
        } else if (traits.hides(name) && !traits.hides(listed)) {
            file.state = PlanState::Hidden;
        } else if (traits.tooLong(name)) {
            file.state = PlanState::TooLong;
        } else if (inSourceFolder &&
                   newKey(static_cast<std::int32_t>(i)) ==
                       listedKey(static_cast<std::int32_t>(i)) &&
                   (name == listed || m_request.transfer == Transfer::Copy)) {
            file.state = PlanState::Unchanged;
        } else if (traits.refuses(name)) {
            file.state = PlanState::Invalid;
        } else if (m_target.find(newKey(static_cast<std::int32_t>(i))) == EntryKind::Folder) {
            file.state = PlanState::Folder;
        } else {
            m_settled[i] = false;
        }
    }
}

// The first file (in list order) that wants a new name claims it. Where later files are given
// suffixes, a listed file that keeps its name holds it first: the others that want it are the
// later ones.
void Planner::indexClaims() {
    m_firstClaimer.assign(count(), false);
    const auto keyAt = [this](std::int32_t file) { return newKey(file); };
    if (m_request.collisions == CollisionRule::Suffix) {
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(count()); ++i) {
            if (fileAt(i).state == PlanState::Unchanged) {
                m_claims.insert(newKey(i), i, keyAt);
            }
        }
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(count()); ++i) {
        if (active(i)) {
            fileAt(i).claimant = m_claims.insert(newKey(i), i, keyAt);
            m_firstClaimer[at(i)] = fileAt(i).claimant == i;
        }
    }
}

// The second and later files that want a name get the first "NAME-k.EXT" free in the target
// and in the plan. Names only become taken meanwhile: the search for a name goes on from the
// number that the last file of that name took, so that many files of one name cost no more
// than many names.
void Planner::giveSuffixes() {
    const auto keyAt = [this](std::int32_t file) { return newKey(file); };
    const auto isFree = [&](std::string_view key) {
        return !taken(key) && m_claims.find(key, keyAt) == NameIndex::kAbsent;
    };
    std::unordered_map<std::string, int> nextNumber;  // by the key of the name wanted
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(count()); ++i) {
        if (!active(i) || firstClaimer(i)) {
            continue;
        }
        PlannedFile& file = fileAt(i);
        int& next = nextNumber[std::string(newKey(i))];
        SuffixedName suffixed = firstFreeSuffixed(newName(i), m_comparison, isFree, next);
        next = suffixed.number + 1;
        setNewName(i, suffixed.name);
        if (m_comparison.ignoresCase()) {
            m_foldedNew[at(i)] = foldedKeyOf(newName(i));
        }
        m_claims.insert(newKey(i), i, keyAt);
        m_firstClaimer[at(i)] = true;
        file.claimant = i;
        if (m_target.traits().tooLong(newName(i))) {
            file.state = PlanState::TooLong;
            file.claimant = kNoFile;
            m_settled[at(i)] = true;
            m_firstClaimer[at(i)] = false;
        }
    }
}

void Planner::indexListedNames() {
    const auto keyAt = [this](std::int32_t file) { return listedKey(file); };
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(count()); ++i) {
        m_listedIndex.insert(listedKey(i), i, keyAt);
    }
}

// In place, the listed files stand in the target whether or not its reading gave them.
std::int32_t Planner::listedAt(std::string_view key) const {
    if (!m_inPlace) {
        return NameIndex::kAbsent;
    }
    return m_listedIndex.find(key, [this](std::int32_t file) { return listedKey(file); });
}

bool Planner::taken(std::string_view key) const {
    return m_target.find(key) || listedAt(key) != NameIndex::kAbsent;
}

Holder Planner::holderOf(std::int32_t file) const {
    const std::string_view key = newKey(file);
    const std::int32_t listed = listedAt(key);
    if (listed == NameIndex::kAbsent && !m_target.find(key)) {
        return {};
    }
    if (m_movesInPlace && listed == file) {
        return {HolderKind::Self, file};  // a change of letter case alone
    }
    if (m_movesInPlace && listed != NameIndex::kAbsent) {
        return {HolderKind::Listed, listed};
    }
    return {HolderKind::Outside, kNoFile};
}

// A later file that wants a name claimed already never moves: the question where a file that
// stays put stands there, else a collision with the file that claimed it.
void Planner::settleLaterClaimers() {
    const auto keyAt = [this](std::int32_t file) { return newKey(file); };
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(count()); ++i) {
        if (!active(i) || firstClaimer(i)) {
            continue;
        }
        PlannedFile& file = fileAt(i);
        const Holder holder = holderOf(i);
        const bool staysThere = holder.kind == HolderKind::Outside ||
                                (holder.kind == HolderKind::Listed && !active(holder.file));
        if (staysThere) {
            file.state = PlanState::Exists;
            file.other = holder.file;
        } else {
            file.state = PlanState::Collision;
            file.other = m_claims.find(newKey(i), keyAt);
        }
        m_settled[at(i)] = true;
    }
}

void Planner::settleFirstClaimers() {
    m_onPath.assign(count(), false);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(count()); ++i) {
        if (active(i)) {
            settleChainFrom(i);
        }
    }
}

// A first claimer is Ok where its new name is free or will be: held by a listed file that
// moves away first (a chain), or by itself (a change of case). The name rules never make a
// cycle of such files (a new name is longer than the old one, or a slug that stays a slug);
// should one appear, no file of it can go first, and each is a collision with the file at its
// new name. A cycle is entered only at its start, as each name has one first claimer.
void Planner::settleChainFrom(std::int32_t start) {
    std::vector<std::int32_t>& path = m_path;
    path.clear();
    PlanState outcome = PlanState::Ok;
    for (std::int32_t file = start;;) {
        if (!active(file)) {
            outcome = fileAt(file).state == PlanState::Ok ? PlanState::Ok : PlanState::Exists;
            break;
        }
        const Holder holder = holderOf(file);
        if (holder.kind == HolderKind::Listed) {
            fileAt(file).other = holder.file;
        }
        if (holder.kind == HolderKind::None || holder.kind == HolderKind::Self) {
            outcome = PlanState::Ok;
        } else if (holder.kind == HolderKind::Outside) {
            outcome = PlanState::Exists;
        } else if (m_onPath[at(holder.file)]) {
            outcome = PlanState::Collision;
        } else {
            path.push_back(file);
            m_onPath[at(file)] = true;
            file = holder.file;
            continue;
        }
        path.push_back(file);
        break;
    }
    for (const std::int32_t file : path) {
        fileAt(file).state = outcome;
        if (outcome == PlanState::Collision) {
            fileAt(file).claimant = kNoFile;
        }
        m_settled[at(file)] = true;
        m_onPath[at(file)] = false;
    }
}

}  // namespace

const char* planStateName(PlanState state) {
    switch (state) {
        case PlanState::Ok:
            return "ok";
        case PlanState::Unchanged:
            return "unchanged";
        case PlanState::Empty:
            return "empty";
        case PlanState::Hidden:
            return "hidden";
        case PlanState::Exists:
            return "exists";
        case PlanState::Collision:
            return "collision";
        case PlanState::Folder:
            return "folder";
        case PlanState::TooLong:
            return "too-long";
        case PlanState::Invalid:
            return "invalid";
        case PlanState::Unwritable:
        case PlanState::SourceUnwritable:
            return "unwritable";
        case PlanState::NumberTooWide:
            return "too-wide";
    }
    return "?";
}

bool isPlannedFailure(PlanState state) {
    return state == PlanState::Collision || state == PlanState::Folder ||
           state == PlanState::TooLong || state == PlanState::Invalid ||
           state == PlanState::Unwritable || state == PlanState::SourceUnwritable ||
           state == PlanState::NumberTooWide;
}

bool takesAStep(PlanState state) {
    return state == PlanState::Ok || state == PlanState::Exists;
}

bool RunPlan::hasFailure() const {
    return std::any_of(files.begin(), files.end(),
                       [](const PlannedFile& file) { return isPlannedFailure(file.state); });
}

std::size_t RunPlan::stepCount() const {
    return static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(),
                      [](const PlannedFile& file) { return takesAStep(file.state); }));
}

RunPlan planRun(const PlanRequest& request, const TargetFolder& target) {
    const int width =
        numberingWidth(request.options.numbers, static_cast<std::int64_t>(request.listed.size()));
    RunPlan plan = Planner(request, target).plan([&](std::size_t i, std::string& names) {
        appendNewName(names, request.listed[i], static_cast<std::int64_t>(i), width,
                      request.options);
    });
    plan.options = request.options;
    return plan;
}

RunPlan planNewNames(const PlanRequest& request, std::vector<std::string> newNames,
                     const TargetFolder& target) {
    return Planner(request, target).plan([&](std::size_t i, std::string& names) {
        names += newNames[i];
    });
}

}  // namespace plitvane
