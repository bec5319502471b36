#!/usr/bin/env bash
# Makes sure a PostgreSQL server answers on 127.0.0.1:5432 and that the test role and
# database exist. Prints the shell lines that point the tests at them:
#   eval "$(scripts/start-postgres.sh)"
# The test role's password is random; libpq finds it in ~/.pgpass (mode 0600), so it is
# never passed on a command line or in the environment. A working entry is kept, so runs
# side by side do not lock each other out.
set -euo pipefail

host=127.0.0.1
port=5432
role=lumivane_test
database=lumivane_test

if ! pg_isready -q -h "$host" -p "$port" 2>/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "start-postgres.sh: no PostgreSQL answers on $host:$port and only root can start the cluster" >&2
        exit 1
    fi
    cluster=$(pg_lsclusters --no-header 2>/dev/null | awk 'NR == 1 { print $1 " " $2 }')
    if [ -z "$cluster" ]; then
        version=$(ls /usr/lib/postgresql | sort -n | tail -1)
        pg_createcluster "$version" main >/dev/null
        cluster="$version main"
    fi
    pg_ctlcluster $cluster start >&2
    for _ in $(seq 1 30); do
        pg_isready -q -h "$host" -p "$port" && break
        sleep 1
    done
    pg_isready -q -h "$host" -p "$port" || { echo "start-postgres.sh: PostgreSQL did not start" >&2; exit 1; }
fi

pgpass="$HOME/.pgpass"
entry_prefix="$host:$port:*:$role:"
password=$(grep -F "$entry_prefix" "$pgpass" 2>/dev/null | head -1 | cut -d: -f5 || true)
if [ -n "$password" ] && psql -h "$host" -p "$port" -U "$role" -d "$database" -qtAX -c 'select 1' >/dev/null 2>&1; then
    echo "export PGUSER=$role"
    echo "export LUMIVANE_TEST_PG=postgresql://$host:$port/$database"
    exit 0
fi

password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
touch "$pgpass"
chmod 600 "$pgpass"
{ grep -vF "$entry_prefix" "$pgpass" || true; echo "$entry_prefix$password"; } >"$pgpass.new"
mv "$pgpass.new" "$pgpass"
chmod 600 "$pgpass"

run_psql() { (cd / && runuser -u postgres -- psql -v ON_ERROR_STOP=1 -q -X "$@"); }
run_psql <<SQL >&2
DO \$\$ BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '$role') THEN
        CREATE ROLE $role LOGIN CREATEDB;
    END IF;
END \$\$;
ALTER ROLE $role WITH LOGIN CREATEDB PASSWORD '$password';
SQL
if ! run_psql -tAc "SELECT 1 FROM pg_database WHERE datname = '$database'" | grep -q 1; then
    run_psql -c "CREATE DATABASE $database OWNER $role" >&2
fi

echo "export PGUSER=$role"
echo "export LUMIVANE_TEST_PG=postgresql://$host:$port/$database"
