#!/usr/bin/env python3
"""Fails when the engine's old borrowed vocabulary comes back into the sources, tests,
benchmarks or README: any identifier that holds one of the retired words, in any case.

The words are kept as hashes, so that this check does not spell out the names it keeps out;
the game's own field names that happen to hold one are allowed the same way, and so is the one
place where the 3D bridge names its library's body type.
Usage: check-names.py [ROOT]   (default: the repository)
"""
import hashlib
import os
import re
import sys

RETIRED = {
    '0090d554c89d9109', '047f73ad795072fe', '058f3e0391971d89', '0ae7af51a99884a0',
    '1178268cf21d04c1', '12c782d3cd4ba3e1', '1753752c3d66ebea', '1db02ebba228295c',
    '225cce7e3c22b710', '238f3f18442c9628', '23a2909775caa641', '372b1c8edf04b968',
    '4c02e9fc0da47920', '4e994459ad558567', '4f57494f43b6c708', '50694aa1045b8412',
    '519be7535a8ffc6c', '55c192c0e7170bde', '5c473ffdf6146bbc', '5e224e446ec9a8b8',
    '600887c5acf7d04a', '69c65e5a7da16a36', '6af4644a17debd31', '6f079fa70abd5f7f',
    '70bb066a192f60d3', '87e37a87ed1fd86a', '889808a973b95fee', '8b900c34cff27b5f',
    '914010b2f9db8687', '93aca6dcd12f9dae', '93bb535cef048447', '95271d248d8a98b2',
    '97ef5fd3e5a47add', '98be6de9a8b8922d', '9a145c2d00660852', '9b4db60a29627182',
    'a0485e6281c6b831', 'a3def26439b3aa37', 'a3e49b4504d88690', 'a80f7f422bdd7f74',
    'aaf2bb9df76b3aaa', 'b25ea2c62831b657', 'b7f007cc24c6db27', 'bd8756bacb1e5582',
    'bea186bec3871809', 'ca9f5420775e3986', 'd047193a1bdaaa42', 'd07f609f31fbb0e7',
    'e55efe63ea53a3aa', 'e8f0c8c2567c0de7', 'f303c509ff7e107d', 'f47df890c56c7600',
    'fdb0c60b057b527a',
}
GAME_OWN = {  # exact case: the game spells them so
    '122ecaa5647b98bd', '20b6a934a997fa06', '70908919d5973ddf', 'd8af4bf2bc382680', 'ef1dc6a1a951d78e',
}
SHORTEST = 7  # length of the shortest retired word
FOLDERS = ('src', 'tests', 'bench')
EXEMPT = os.path.join('src', 'engine', 'physics3d', 'BridgeAccess.h')


def Digest(word):
    return hashlib.sha256(word.encode()).hexdigest()[:16]


def Retired(identifier, seen):
    """Whether the identifier holds a retired word (cached per identifier)."""
    if identifier not in seen:
        low = identifier.lower()
        seen[identifier] = Digest(identifier) not in GAME_OWN and any(
            Digest(low[i:j]) in RETIRED
            for i in range(len(low)) for j in range(i + SHORTEST, len(low) + 1))
    return seen[identifier]


def Files(root):
    yield os.path.join(root, 'README.md')
    for folder in FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                yield os.path.join(base, name)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    seen, found = {}, []
    for path in Files(root):
        rel = os.path.relpath(path, root)
        if rel == EXEMPT or not os.path.isfile(path):
            continue
        try:
            text = open(path, encoding='utf-8').read()
        except UnicodeDecodeError:
            continue  # pictures and other binary files
        for number, line in enumerate(text.split('\n'), 1):
            for identifier in re.findall(r'[A-Za-z_0-9]+', line):
                if len(identifier) >= SHORTEST and Retired(identifier, seen):
                    found.append(f'{rel}:{number}: {identifier}')
    if found:
        print('borrowed engine names (use our own words, see the design\'s vocabulary):')
        print('\n'.join(found))
        return 1
    print('names: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
