# Formatting: every C++ source as the repository's .clang-format has it.
install_missing clang-format
git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run --Werror
