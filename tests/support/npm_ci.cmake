# cmake -DNPM=npm -DFOLDER=tests/page -P npm_ci.cmake: npm ci in FOLDER,
# unless its last install finished after the lock file and the package's
# list last changed (npm ci empties node_modules first: it is slow to run
# for nothing).
set(stamp ${FOLDER}/node_modules/.npm-ci-done)
set(current TRUE)
foreach(source package.json package-lock.json)
    if(NOT EXISTS ${stamp} OR ${FOLDER}/${source} IS_NEWER_THAN ${stamp})
        set(current FALSE)
    endif()
endforeach()
if(current)
    message(STATUS "${FOLDER}/node_modules: as the lock file pins")
    return()
endif()
execute_process(COMMAND ${NPM} ci --no-audit --no-fund WORKING_DIRECTORY ${FOLDER}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "npm ci in ${FOLDER}: ${status}")
endif()
# Written once npm ci has succeeded, so that an install cut short (npm ci
# removes node_modules, the stamp with it, first) is made again.
file(TOUCH ${stamp})
