# Installs every Debian package the build and the checks need, where missing.
install_everything
