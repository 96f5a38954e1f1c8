/*
 * Searches two logs, the system log and the personal-data access log, and supplies the choices and
 * date checks their filters need. Each search starts from a fixed SELECT and adds a condition for
 * each filter that is filled in, with typed values passed as bound parameters. For the
 * personal-data log, one helper produces both the conditions and their values, so SqlLogLGPD and
 * BuscarLogLGPD stay in step. ResultadoLogLGPD then copies the rows found into an in-memory data
 * set for the report. The date checks are not called by the searches, so callers run them first.
 */
#include "LogsSistema.h"

#include "Exception.h"
#include "FerramentasComum.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "SeccionamentosFiltro.h"
#include "SqlConnection.h"

// ---- The system log ----

bool PeriodoLogSistemaValido(TDateTime DataInicial, TDateTime DataFinal)
{
    // An empty date counts as the earliest date: an empty final one is before any initial one.
    return !DataFinal.isZero() && (DataInicial.isZero() || DataFinal >= DataInicial);
}

// Tells a reversed period from an incomplete one, taking an empty date as the earliest. An initial
// date without a final one is Invalido; a final date alone, or no dates, is Insuficiente; two
// equal dates are Valido, a period of one day.
TPeriodoLogLGPD VerificarPeriodoLogLGPD(TDateTime DataInicial, TDateTime DataFinal)
{
    // The conditional splits on the final date: when it is empty, any initial date lies after it;
    // when it is filled, the two are compared only if there is an initial date.
    if (DataFinal.isZero() ? !DataInicial.isZero() : !DataInicial.isZero() && DataFinal < DataInicial)
        return TPeriodoLogLGPD::Invalido;
    if (DataInicial.isZero() || DataFinal.isZero())
        return TPeriodoLogLGPD::Insuficiente;
    return TPeriodoLogLGPD::Valido;
}

// Lists the distinct values stored in one column, for a filter's choices. The statement has no
// ORDER BY, so the order is whatever the server returns.
QStringList ValoresLogSistema(SqlConnection& Conexao, const QString& Coluna)
{
    // Only the two columns the lists show reach the statement.
    if (Coluna != QLatin1String("Sistema") && Coluna != QLatin1String("Operacao"))
        throw Exception(QStringLiteral("Coluna inválida: %1").arg(Coluna));
    // A column name cannot be a bound parameter, so it is placed in the text; the check above has
    // to stay ahead of this line.
    auto q = KyOpenQuery(Conexao, QStringLiteral("SELECT DISTINCT %1 FROM LogSistema").arg(Coluna));
    // The list opens with an empty choice, which BuscarLogSistema treats as no filter on that
    // column.
    QStringList valores{QString()};
    for (q->First(); !q->Eof(); q->Next())
        valores << q->FieldAt(0).AsString();
    return valores;
}

// Builds a LIKE pattern that finds the text anywhere and takes its wildcards literally. For
// example, 50%_a! becomes %50!%!_a!!%.
QString PadraoContendo(const QString& Texto)
{
    QString t = Texto;
    // The escape character must be doubled first. Done later, it would also double the marks added
    // for the wildcards: % would turn into !% and then !!%, a literal ! followed by a live
    // wildcard.
    t.replace(QLatin1Char('!'), QStringLiteral("!!"));
    t.replace(QLatin1Char('%'), QStringLiteral("!%"));
    t.replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// Each optional filter adds its condition and its value in the same block; keep the two together,
// since a parameter without a value, or the reverse, breaks the statement. Entries whose user no
// longer exists are dropped by the inner join.
std::unique_ptr<TKyZReadOnlyQuery> BuscarLogSistema(SqlConnection& Conexao, const TFiltroLogSistema& Filtro)
{
    QString sql = QStringLiteral(R"(
        SELECT Usuarios.Nome,
               LogSistema.Sistema,
               LogSistema.DataOperacao,
               LogSistema.HoraOperacao,
               LogSistema.Operacao,
               LogSistema.Texto,
               Seccionamento.Nome AS Seccionamento_Nome,
               Sec_Administracao.Nome AS SeccionamentoAdm_Nome
          FROM LogSistema
          JOIN Usuarios ON Usuarios.IdUser = LogSistema.Usuario_Id
          LEFT JOIN Seccionamento ON Seccionamento.Id = Usuarios.Seccionamento_Id
          LEFT JOIN Seccionamento AS Sec_Administracao ON Sec_Administracao.Id = Seccionamento.Seccionamento_id_Administracao
         WHERE LogSistema.DataOperacao <= :DataOperacaoFinal)");
    // The final date is always bound, because the fixed part of the statement names it. The time
    // is in a column of its own, so <= takes in the whole final day.
    SqlBinds binds{{"DataOperacaoFinal", Filtro.DataFinal, ftDate}};
    // Without an initial date the period starts at the earliest date: no lower bound.
    if (!Filtro.DataInicial.isZero()) {
        sql += QStringLiteral("\n           AND LogSistema.DataOperacao >= :DataOperacaoInicial");
        binds.push_back({"DataOperacaoInicial", Filtro.DataInicial, ftDate});
    }
    if (!Filtro.Sistema.isEmpty()) {
        sql += QStringLiteral("\n           AND LogSistema.Sistema = :Sistema");
        binds.push_back({"Sistema", Filtro.Sistema});
    }
    if (!Filtro.Operacao.isEmpty()) {
        sql += QStringLiteral("\n           AND LogSistema.Operacao = :Operacao");
        binds.push_back({"Operacao", Filtro.Operacao});
    }
    if (!Filtro.TextoContendo.isEmpty()) {
        // The escape character named here has to be the one PadraoContendo inserts.
        sql += QStringLiteral("\n           AND LogSistema.Texto LIKE :Texto ESCAPE '!'");
        binds.push_back({"Texto", PadraoContendo(Filtro.TextoContendo)});
    }
    // The section is that of the user who made the entry. Once this filter is set, entries of
    // users without a section drop out despite the left join, since a null code equals nothing.
    if (!Filtro.Seccionamento_Codigo.isEmpty()) {
        sql += QStringLiteral("\n           AND Seccionamento.Codigo = :Seccionamento_Codigo");
        binds.push_back({"Seccionamento_Codigo", Filtro.Seccionamento_Codigo});
    }
    if (!Filtro.SeccionamentoAdm_Codigo.isEmpty()) {
        sql += QStringLiteral("\n           AND Sec_Administracao.Codigo = :Sec_Administracao_Codigo");
        binds.push_back({"Sec_Administracao_Codigo", Filtro.SeccionamentoAdm_Codigo});
    }
    return KyOpenQuery(Conexao, sql, binds);
}

// ---- The personal-data access log ----

const QStringList& SistemasLogLGPD()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The empty first entry means no filter.
    static const QStringList lista{QString(),
                                   QStringLiteral("Tramela ZoriDiruvi"),
                                   QStringLiteral("Tramela PDV"),
                                   QStringLiteral("E-commerce"),
                                   QStringLiteral("Orvita Parceiro"),
                                   QStringLiteral("Parceiro +370")};
    return lista;
}

const QStringList& OperacoesLogLGPD()
{
    // The search compares these texts for equality with the stored Operacao, so a changed spelling
    // here stops matching the entries already recorded.
    static const QStringList lista{QString(),
                                   QStringLiteral("LGPD - Login"),
                                   QStringLiteral("LGPD - Aceite de termos"),
                                   QStringLiteral("LGPD - Atualização de senha"),
                                   QStringLiteral("LGPD - Novo cadastro"),
                                   QStringLiteral("LGPD - Atualização de cadastro"),
                                   QStringLiteral("LGPD - Visualizou o cadastro"),
                                   QStringLiteral("LGPD - Visualizou o relatório")};
    return lista;
}

namespace {

// Walks the filter once and writes to whichever output is given: the SQL text, the values, or
// both. A null pointer skips that side. A new filter belongs here, so that its condition and value
// cannot drift apart.
void condicoesLGPD(const TFiltroLogLGPD& f, QString* sql, SqlBinds* binds)
{
    auto mais = [sql](const QString& c) {
        if (sql)
            *sql += QStringLiteral("\n           AND ") + c;
    };
    auto bind = [binds](const char* nome, const Variant& v, TFieldType tipo = ftUnknown) {
        if (binds)
            binds->push_back({nome, v, tipo});
    };
    // Bound without a condition of their own, because SqlLogLGPD already names both dates in its
    // fixed WHERE.
    bind("DataInicial", f.DataInicial, ftDate);
    bind("DataFinal", f.DataFinal, ftDate);
    // The ids go into the text as a list of integers, so there is no value to bind. An empty
    // selection means all sections, and it must be skipped because IN () is not valid SQL.
    if (!f.Seccionamentos.isEmpty())
        mais(QStringLiteral("Seccionamento.Id IN (%1)").arg(ListaInteiros(f.Seccionamentos)));
    if (!f.Sistema.isEmpty()) {
        mais(QStringLiteral("LogSistemaLGPD.Sistema = :Sistema"));
        bind("Sistema", f.Sistema);
    }
    if (!f.Operacao.isEmpty()) {
        mais(QStringLiteral("LogSistemaLGPD.Operacao = :Operacao"));
        bind("Operacao", f.Operacao);
    }
    // An id of 0 means no person was chosen.
    if (f.Pessoa_Id != 0) {
        mais(QStringLiteral("LogSistemaLGPD.Pessoa_Id = :Pessoa_Id"));
        bind("Pessoa_Id", f.Pessoa_Id);
    }
}

} // namespace

// Returns the statement with its parameter names still in place; the caller binds them. With 1 to
// 5 March, the upper bound is the start of 6 March, so an entry at 23:59:59 on the 5th is
// included. Entries without a person are kept, while those without a matching user or section are
// not.
QString SqlLogLGPD(const TFiltroLogLGPD& Filtro)
{
    // The registration moment as a half-open range of whole days, so that its index serves it.
    QString sql = QStringLiteral(R"(
        SELECT LogSistemaLGPD.Id,
               LogSistemaLGPD.Sistema,
               LogSistemaLGPD.Operacao,
               LogSistemaLGPD.Texto,
               LogSistemaLGPD.Mensagem,
               LogSistemaLGPD.IP,
               LogSistemaLGPD.DataHoraRegistro,
               Pessoa.Id AS Pessoa_Id,
               Pessoa.Nome AS Pessoa_Nome,
               LogSistemaLGPD.Usuario_Id,
               Usuarios.Nome AS Usuario_Nome,
               Seccionamento.Id AS Seccionamento_Id,
               Seccionamento.Codigo AS Seccionamento_Codigo,
               CONCAT(Seccionamento.Codigo, ' - ', Seccionamento.Nome) AS Seccionamento_Nome,
               CONCAT(CEEM.Codigo, ' - ', CEEM.Descricao) AS Seccionamento_CEEM
          FROM LogSistemaLGPD
          LEFT JOIN Pessoa ON Pessoa.Id = LogSistemaLGPD.Pessoa_Id
          JOIN Usuarios ON Usuarios.IdUser = LogSistemaLGPD.Usuario_Id
          JOIN Seccionamento ON Seccionamento.Id = LogSistemaLGPD.Seccionamento_Id
          LEFT JOIN PoloSeccionamento ON PoloSeccionamento.Seccionamento_Id = Seccionamento.Id
          LEFT JOIN Polo ON Polo.Id = PoloSeccionamento.Polo_Id
          LEFT JOIN CEEM ON CEEM.Id = Polo.CEEM_Id
         WHERE LogSistemaLGPD.DataHoraRegistro >= :DataInicial
           AND LogSistemaLGPD.DataHoraRegistro < DATE_ADD(:DataFinal, INTERVAL 1 DAY))");
    // Asks for the conditions alone. They extend the WHERE, so the ORDER BY can be added only
    // after this call.
    condicoesLGPD(Filtro, &sql, nullptr);
    return sql + QStringLiteral("\n         ORDER BY LogSistemaLGPD.DataHoraRegistro");
}

// Text and values must come from the same Filtro, as the optional conditions decide which
// parameters exist. Both dates are used unconditionally, so the period should first have passed
// VerificarPeriodoLogLGPD as Valido.
std::unique_ptr<TKyZReadOnlyQuery> BuscarLogLGPD(SqlConnection& Conexao, const TFiltroLogLGPD& Filtro)
{
    SqlBinds binds;
    condicoesLGPD(Filtro, nullptr, &binds);
    return KyOpenQuery(Conexao, SqlLogLGPD(Filtro), binds);
}

namespace {

// The report's result with its captions and widths; texts are cut to their sizes.
// clang-format off
const std::vector<TKyCampoMemoria> CamposResultado = {
    {"Id", ftInteger, 0, "Registro ID", 10},
    {"DataHoraRegistro", ftDateTime, 0, "Registro em", 16},
    {"Pessoa_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Pessoa_Nome", ftString, 50, "Pessoa nome", 35},
    {"Sistema", ftString, 15, "Sistema", 15},
    {"Operacao", ftString, 50, "Operação", 30},
    {"Texto", ftString, 1000, "Texto", 35},
    {"Mensagem", ftString, 50, "Mensagem", 35},
    {"IP", ftString, 50, "IP", 15},
    {"Usuario_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Usuario_Nome", ftString, 50, "Usuário nome", 35},
    {"Seccionamento_Id", ftInteger, 0, nullptr, 0, coOculto},
    {"Seccionamento_Codigo", ftString, 10, nullptr, 0, coOculto},
    {"Seccionamento_Nome", ftString, 50, "Seccionamento", 35},
    {"Seccionamento_CEEM", ftString, 50, "CEEM", 35},
};
// clang-format on

} // namespace

// Copies the rows into a new data set owned by the caller, field by field as CamposResultado lists
// them. Linhas must have a column for each name in that table, and its cursor is left at the end.
std::unique_ptr<TKyClientDataSet> ResultadoLogLGPD(DataSet& Linhas)
{
    auto r = std::make_unique<TKyClientDataSet>();
    r->setObjectName(QStringLiteral("cdsResultado"));
    // Creates the fields, so it has to run before the display format can be set on one of them.
    r->Criar(CamposResultado);
    r->FieldByName("DataHoraRegistro").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // Keeps attached controls from following each appended row; the guard lasts until the function
    // returns.
    DisabledControls quieto(*r);
    for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
        r->Append();
        for (const TKyCampoMemoria& c : CamposResultado) {
            const Field& origem = Linhas.FieldByName(QString::fromLatin1(c.Nome));
            Field& destino = r->FieldByName(QString::fromLatin1(c.Nome));
            // A null is not copied, so the field stays unset in the new row instead of becoming an
            // empty text or zero.
            if (origem.IsNull())
                continue;
            // Texts are cut to the declared size: an 80-character Mensagem keeps its first 50.
            // Numbers and dates are copied as they are.
            if (c.Tipo == ftString)
                destino.setAsString(origem.AsString().left(c.Tamanho));
            else
                destino.setValue(origem.Value());
        }
        r->Post();
    }
    // The appends leave the cursor on the last row, so it is moved back for the reader to start at
    // the top.
    r->First();
    return r;
}
