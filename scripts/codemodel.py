"""The build's targets as CMake's file API reports them, and which target owns which file.

Shared by scripts/check-includes and scripts/check-headers. A target owns the folder its
sources have in common (framework/ for framework, backend/datamodel/ for backend_datamodel,
engine/tests/core/ for engine_core_tests); a deeper owned folder wins over a shallower one, and a
library wins over an executable for the same folder. A header-only INTERFACE library owns
exactly the headers it lists. Folders shared by several executables and no library (bench/,
fuzz/) have no owner: their headers belong to whoever includes them.
"""

import json
import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY"}
HEADER_SUFFIXES = {".h", ".hpp"}
SOURCE_SUFFIXES = {".cpp", ".cc", ".cxx", ".c"}
# Never part of a target's folders: build trees, caches, data.
SKIP_DIRS = {".git", ".cache", "build", "data", "content"}


def configure(build_dir, preset):
    """Asks the file API for the code model, then configures so CMake writes the reply."""
    query = build_dir / ".cmake" / "api" / "v1" / "query" / "codemodel-v2"
    query.parent.mkdir(parents=True, exist_ok=True)
    query.touch()
    result = subprocess.run(["cmake", "--preset", preset, "-B", str(build_dir)], cwd=ROOT,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stdout)
        sys.exit(f"configuring {build_dir} with the {preset} preset failed")


def _rel(path):
    """The path relative to the repository, or None for a file outside it."""
    p = Path(path)
    if not p.is_absolute():
        p = ROOT / p
    try:
        rel = p.resolve().relative_to(ROOT)
    except ValueError:
        return None
    if rel.parts and rel.parts[0] in SKIP_DIRS:
        return None
    return rel


class Target:
    def __init__(self, name, kind, sources, deps):
        self.name = name
        self.kind = kind
        self.sources = sources  # repository-relative paths
        self.direct = deps  # names of the targets it depends on
        self.closure = set()  # every target it depends on, transitively

    @property
    def is_library(self):
        return self.kind in LIBRARY_TYPES


class Model:
    def __init__(self, build_dir):
        reply = build_dir / ".cmake" / "api" / "v1" / "reply"
        indexes = sorted(reply.glob("index-*.json"))
        if not indexes:
            sys.exit(f"no file API reply in {reply}: configure first")
        index = json.loads(indexes[-1].read_text())
        codemodel = None
        for obj in index.get("objects", []):
            if obj.get("kind") == "codemodel" and obj.get("version", {}).get("major") == 2:
                codemodel = json.loads((reply / obj["jsonFile"]).read_text())
        if codemodel is None:
            sys.exit(f"the reply in {reply} has no codemodel-v2: was the query written before configuring?")
        config = codemodel["configurations"][0]
        raw = [json.loads((reply / t["jsonFile"]).read_text()) for t in config["targets"]]
        names = {t["id"]: t["name"] for t in raw}
        self.targets = {}
        for t in raw:
            if t["type"] == "UTILITY":
                continue
            sources = [r for r in (_rel(s["path"]) for s in t.get("sources", [])) if r is not None]
            deps = [names[d["id"]] for d in t.get("dependencies", []) if d["id"] in names]
            self.targets[t["name"]] = Target(t["name"], t["type"], sources, deps)
        for t in self.targets.values():
            t.closure = self._closure(t.name)
        self._assign_owners()

    def _closure(self, name):
        seen, todo = set(), list(self.targets[name].direct)
        while todo:
            n = todo.pop()
            if n in seen or n not in self.targets:
                continue
            seen.add(n)
            todo.extend(self.targets[n].direct)
        return seen

    def _assign_owners(self):
        self.file_owner = {}  # repository-relative file -> target name
        folder_claims = {}  # folder -> [target]
        for t in self.targets.values():
            if not t.sources:
                continue
            if t.kind == "INTERFACE_LIBRARY":
                for s in t.sources:
                    self.file_owner[s] = t.name
                continue
            if t.is_library:
                for s in t.sources:
                    self.file_owner[s] = t.name
                    for suffix in HEADER_SUFFIXES:
                        self.file_owner.setdefault(s.with_suffix(suffix), t.name)
            common = Path(os.path.commonpath([str(s.parent) for s in t.sources]))
            folder_claims.setdefault(common, []).append(t)
        self.folder_owner = {}
        for folder, claims in folder_claims.items():
            libraries = [t for t in claims if t.is_library]
            if libraries:
                # Several libraries in one folder (testing/): the biggest owns it, each its own files.
                self.folder_owner[folder] = max(libraries, key=lambda t: (len(t.sources), t.name)).name
            elif len(claims) == 1:
                self.folder_owner[folder] = claims[0].name
            # Executables sharing a folder without a library: nobody owns it.
        # The headers each target owns through its folders.
        self.headers = {name: [] for name in self.targets}
        for dirpath, dirnames, filenames in os.walk(ROOT):
            rel_dir = Path(dirpath).relative_to(ROOT)
            if rel_dir == Path("."):
                dirnames[:] = [d for d in dirnames if d not in SKIP_DIRS and not d.startswith("build")]
            dirnames.sort()
            for f in sorted(filenames):
                path = rel_dir / f
                if path.suffix in HEADER_SUFFIXES:
                    owner = self.owner_of(path)
                    if owner is not None:
                        self.headers[owner].append(path)

    def owner_of(self, path):
        """The target owning a repository-relative path (existing or not), or None."""
        if path in self.file_owner:
            return self.file_owner[path]
        folder = path.parent
        while True:
            if folder in self.folder_owner:
                return self.folder_owner[folder]
            if folder == Path("."):
                return None
            folder = folder.parent


def build_dir_from_args(args):
    return Path(args.build_dir).resolve() if args.build_dir else ROOT / "build" / args.preset
