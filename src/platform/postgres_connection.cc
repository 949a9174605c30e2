#include <fmt/core.h>
#include <libpq-fe.h>
#include <poll.h>

#include <unordered_map>

#include "platform/db_connection.h"
#include "platform/number.h"
#include "platform/text.h"

namespace kestrune {
namespace {

enum TypeOid : Oid {
  kInferred = 0,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kFloat4 = 700,
  kFloat8 = 701,
  kTimestamp = 1114,
  kNumeric = 1700,
};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Text is left for the server to type, so that it compares as citext beside a text column.
Oid TypeOf(const Value& value) {
  if (value.get<std::int64_t>() || value.get<Money>()) return kInt8;
  if (value.get<double>()) return kFloat8;
  return value.get<DateTime>() ? kTimestamp : kInferred;
}

std::string WireText(const Value& value) {
  if (const auto* money = value.get<Money>()) return std::to_string(money->units());
  if (const auto* real = value.get<double>()) return fmt::format("{}", *real);
  return value.ToText();
}

std::string NumberPlaceholders(const std::string& statement) {
  std::string numbered;
  int count = 0;
  for (const char c : statement) {
    numbered += c == '?' ? "$" + std::to_string(++count) : std::string(1, c);
  }
  return numbered;
}

Value ReadCell(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return {};
  const std::string_view text = PQgetvalue(result, row, column);
  switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
      return std::strtoll(text.data(), nullptr, 10);
    case kFloat4:
    case kFloat8:
      return std::strtod(text.data(), nullptr);
    case kNumeric:  // sums and averages
      if (const auto whole = ParseInteger(text); whole && !Contains(text, ".")) return *whole;
      return ParseNumber(text);
    default:
      return text;
  }
}

class PostgresConnection final : public DbConnection {
 public:
  explicit PostgresConnection(const DbAddress& address) {
    const std::vector<std::string> server = Split(address.server, ":");
    const bool has_port = server.size() == 2;
    const char* const names[] = {"host",     "port",
                                 "dbname",   "user",
                                 "password", "client_encoding",
                                 "options",  "connect_timeout",
                                 nullptr};
    const char* const values[] = {has_port ? server[0].c_str() : address.server.c_str(),
                                  has_port ? server[1].c_str() : "",
                                  address.name.c_str(),
                                  address.user.c_str(),
                                  address.password.c_str(),
                                  "UTF8",
                                  "-c datestyle=ISO -c client_min_messages=error",
                                  "5",
                                  nullptr};
    handle_.reset(PQconnectdbParams(names, values, 0));
    if (PQstatus(handle_.get()) != CONNECTION_OK) Fail(nullptr);
  }

  DbResult Run(const std::string& statement, const std::vector<Value>& values) override {
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      texts[i] = WireText(values[i]);
      pointers[i] = values[i].is_null() ? nullptr : texts[i].c_str();
    }
    Prepared& prepared = Prepare(statement, values);
    const Result result =
        Checked(PQexecPrepared(handle_.get(), prepared.name.c_str(), static_cast<int>(texts.size()),
                               pointers.data(), nullptr, nullptr, 0));
    // After a swallowed failure the server answers a commit by rolling back, without an error.
    if (statement == "commit" && std::string_view(PQcmdStatus(result.get())) != "COMMIT") {
      throw DbError("PostgreSQL: the transaction was rolled back");
    }
    return {ReadRows(result.get(), prepared), std::strtoll(PQcmdTuples(result.get()), nullptr, 10)};
  }

  void BeginWriting() override {
    constexpr char kBegin[] = "begin; select pg_advisory_xact_lock(hashtext('kestrune'))";
    Checked(PQexec(handle_.get(), kBegin));
  }

  void SetDurable(bool durable) override {
    if (durable == durable_) return;
    Checked(PQexec(handle_.get(),
                   durable ? "reset synchronous_commit" : "set synchronous_commit = off"));
    durable_ = durable;
  }

  bool IsReusable() override {
    // An idle connection has something to read only when the server has said goodbye.
    pollfd socket{PQsocket(handle_.get()), POLLIN, 0};
    return PQtransactionStatus(handle_.get()) == PQTRANS_IDLE && poll(&socket, 1, 0) == 0;
  }

  bool HasTable(const std::string& name) override {
    return !Run("select 1 where to_regclass(?) is not null", {name}).rows.empty();
  }

  void PrepareForSchema() override { Run("create extension if not exists citext", {}); }

  void AdvanceKey(const std::string& table) override {
    Run("select setval(pg_get_serial_sequence(?, 'd_id'), max(d_id)) from " + table, {table});
  }

 private:
  struct Prepared {
    std::string name;
    std::shared_ptr<const DbColumns> columns;
  };

  [[noreturn]] void Fail(const PGresult* result) const {
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    std::string message = primary ? primary : PQerrorMessage(handle_.get());
    // Complaints about data quote the data.
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const bool about_data = state && std::string_view(state).starts_with("22");
    throw DbError("PostgreSQL: " +
                  message.substr(0, message.find_first_of(about_data ? "\":" : "\n")));
  }

  Result Checked(PGresult* raw) const {
    Result result(raw, PQclear);
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(raw);
    return result;
  }

  Prepared& Prepare(const std::string& statement, const std::vector<Value>& values) {
    std::vector<Oid> types;
    std::string key = statement;
    for (const Value& value : values)
      key += " " + std::to_string(types.emplace_back(TypeOf(value)));
    if (const auto found = prepared_.find(key); found != prepared_.end()) return found->second;

    if (prepared_.size() >= kMostPreparedStatements &&
        PQtransactionStatus(handle_.get()) != PQTRANS_INERROR) {
      Checked(PQexec(handle_.get(), "deallocate all"));
      prepared_.clear();
    }
    const std::string name = "s" + std::to_string(prepared_.size());
    Checked(PQprepare(handle_.get(), name.c_str(), NumberPlaceholders(statement).c_str(),
                      static_cast<int>(types.size()), types.data()));
    return prepared_[key] = {name, nullptr};
  }

  static DbRecordset ReadRows(const PGresult* result, Prepared& prepared) {
    const int width = PQnfields(result);
    if (!prepared.columns) {
      std::vector<std::string> names;
      names.reserve(width);
      for (int i = 0; i < width; ++i) names.emplace_back(PQfname(result, i));
      prepared.columns = std::make_shared<DbColumns>(std::move(names));
    }
    DbRecordset rows;
    for (int row = 0; row < PQntuples(result); ++row) {
      std::vector<Value> cells;
      cells.reserve(static_cast<std::size_t>(width));
      for (int i = 0; i < width; ++i) cells.push_back(ReadCell(result, row, i));
      rows.emplace_back(prepared.columns, std::move(cells));
    }
    return rows;
  }

  std::unique_ptr<PGconn, decltype(&PQfinish)> handle_{nullptr, PQfinish};
  std::unordered_map<std::string, Prepared> prepared_;
  bool durable_ = true;
};

}  // namespace

std::unique_ptr<DbConnection> ConnectToPostgres(const DbAddress& address) {
  return std::make_unique<PostgresConnection>(address);
}

}  // namespace kestrune
