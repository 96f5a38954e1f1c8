/*
 * Builds a grouped sum over a table of classes and loads its result with subtotals and a closing
 * total row. The caller passes the text from SqlSomasClasses to CarregarTotaisClasses with the
 * same classes, whose Campo names link the flags, the sums and the list's columns. Rows are filled
 * by position, so the order of columns and values must agree.
 */
#include "TotalizacaoClasses.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyQuery.h"

#include <QStringList>

#include <algorithm>

namespace {

// Keeps the table's order. The pointers refer into Classes, which must outlive the result.
std::vector<const TClasseTotal*> Parte(const std::vector<TClasseTotal>& Classes, bool ComReceita)
{
    std::vector<const TClasseTotal*> r;
    for (const TClasseTotal& c : Classes)
        if (c.ComReceita == ComReceita)
            r.push_back(&c);
    return r;
}

// Stored report 123 prints the totals of both ticket reports, so each list carries the classes only
// the other counts, as hidden zeros.
const std::vector<const char*>& ClassesDoRelatorio123()
{
    static const std::vector<const char*> c = {"QtdTelevenda", "QtdCancelada"};
    return c;
}

} // namespace

// Needs at least one class, or the select list and HAVING are incomplete. PorBilhete is
// concatenated and not passed through arg, so percent signs in it stay untouched.
QString SqlSomasClasses(const QString& PorBilhete, const std::vector<TClasseTotal>& Classes)
{
    QStringList somas, todas;
    for (const TClasseTotal& c : Classes) {
        somas << QStringLiteral("SUM(U.%1) AS %1").arg(QLatin1String(c.Campo));
        // Without IFNULL one null sum would make the whole HAVING sum null and drop a group that
        // has counts.
        todas << QStringLiteral("IFNULL(SUM(U.%1), 0)").arg(QLatin1String(c.Campo));
    }
    return QStringLiteral("SELECT U.Descricao, MIN(U.Ordem) AS Ordem, ") + somas.join(QStringLiteral(", "))
           + QStringLiteral(" FROM (") + PorBilhete + QStringLiteral(") AS U GROUP BY U.Descricao HAVING ")
           + todas.join(QStringLiteral(" + ")) + QStringLiteral(" > 0 ORDER BY Ordem, U.Descricao");
}

void CarregarTotaisClasses(SqlConnection& Conexao, const QString& SqlSomas, const SqlBinds& Binds,
                           const std::vector<TClasseTotal>& Classes, TKyClientDataSet& Total, const QString& Rotulo,
                           int Largura)
{
    const auto com = Parte(Classes, true);
    const auto sem = Parte(Classes, false);
    // The first and last columns are the ones without numbers; the loops from 1 to the last but
    // one rely on that.
    std::vector<TKyCampoMemoria> campos = {{"Descricao", ftString, 65, "Agência emitente", 30}};
    for (const TClasseTotal* c : com)
        campos.push_back({c->Campo, ftInteger, 0, c->Rotulo, 7});
    campos.push_back({"QtdComReceita", ftInteger, 0, "Total", 7});
    for (const TClasseTotal* c : sem)
        campos.push_back({c->Campo, ftInteger, 0, c->Rotulo, 7});
    campos.push_back({"QtdSemReceita", ftInteger, 0, "Total", 7});
    campos.push_back({"QtdGeral", ftInteger, 0, "Geral", 7});
    std::vector<const char*> ausentes;
    for (const char* nome : ClassesDoRelatorio123())
        if (std::none_of(Classes.begin(), Classes.end(),
                         [&](const TClasseTotal& c) { return QLatin1String(c.Campo) == QLatin1String(nome); })) {
            ausentes.push_back(nome);
            campos.push_back({nome, ftInteger, 0, nullptr, 0, coOculto});
        }
    campos.push_back({"DetalhesRelatorio", ftString, 100, nullptr, 0, coOculto});

    auto q = KyOpenQuery(Conexao, SqlSomas, Binds);
    std::vector<std::vector<Variant>> linhas;
    // Indexed like campos, so slot 0 and the last one stay unused.
    std::vector<long long> soma(campos.size(), 0);
    for (q->First(); !q->Eof(); q->Next()) {
        std::vector<Variant> l = {Variant(q->FieldByName("Descricao").AsString().left(65))};
        // Appends one part's counts and their subtotal to the row: counts 3 and 1 add 3, 1 and 4,
        // and 4 is returned.
        const auto parte = [&](const std::vector<const TClasseTotal*>& classes) {
            long long t = 0;
            for (const TClasseTotal* c : classes) {
                const long long v = q->FieldByName(QLatin1String(c->Campo)).AsInteger();
                t += v;
                l.push_back(Variant(int(v)));
            }
            l.push_back(Variant(int(t)));
            return t;
        };
        const long long t = parte(com) + parte(sem);
        l.push_back(Variant(int(t)));
        l.insert(l.end(), ausentes.size(), Variant(0));
        l.push_back(Variant::null());
        for (std::size_t i = 1; i + 1 < l.size(); ++i)
            soma[i] += l[i].toInt();
        linhas.push_back(std::move(l));
    }
    Total.Close();
    // The list gets its columns before the error, so no former rows remain.
    if (linhas.empty()) {
        Total.Criar(campos);
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    }
    // Subtotals are summed down their columns like the counts: rows with subtotals 4 and 2 give 6.
    std::vector<Variant> total = {Variant(QStringLiteral("TOTAL GERAL"))};
    for (std::size_t i = 1; i + 1 < campos.size(); ++i)
        total.push_back(Variant(int(soma[i])));
    total.push_back(Variant::null());
    linhas.push_back(std::move(total));
    Total.Criar(campos, std::move(linhas));
    for (std::size_t i = 1; i + 1 < campos.size(); ++i)
        Total.FieldByName(QLatin1String(campos[i].Nome)).setDisplayFormat(QStringLiteral("#,##0"));
    Field& d = Total.FieldByName("Descricao");
    d.setDisplayLabel(Rotulo);
    d.setDisplayWidth(Largura);
    Total.First();
}
