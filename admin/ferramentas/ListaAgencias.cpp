/*
 * Maintains an in-memory dataset of sections that is filled by two routes: a bulk append of what a
 * filter finds, and a lookup by code that overwrites the current row. PrepararListaAgencias comes
 * first, because both routes find the fields it creates by name. Whether the list has Grupo_Id is
 * decided there and afterwards read from the dataset itself, so no flag is passed along.
 * IdsAgencias reads the ids back and also gives the bulk route its starting set against
 * duplicates.
 */
#include "ListaAgencias.h"

#include "Exception.h"
#include "FerramentasComum.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "SqlConnection.h"

#include <QSet>

void PrepararListaAgencias(TKyClientDataSet& Lista, bool ComGrupo)
{
    std::vector<TKyCampoMemoria> campos = {{"Id", ftInteger, 0, nullptr, 0, coOculto},
                                           {"Codigo", ftString, 4, "Código", 8},
                                           {"Nome", ftString, 30, "Nome", 25, coSomenteLeitura},
                                           {"Localidade", ftString, 30, "Localidade", 20, coSomenteLeitura},
                                           {"UF", ftString, 2, "UF", 5, coSomenteLeitura},
                                           {"Pais", ftString, 30, "País", 20, coSomenteLeitura}};
    // Appended last and only on request; the later functions test for this field to know whether a
    // group is to be stored.
    if (ComGrupo)
        campos.push_back({"Grupo_Id", ftInteger, 0, nullptr, 0, coOculto});
    Lista.Criar(campos);
    Lista.FieldByName("Codigo").setRequired(true);
    Lista.setIndexFieldNames(ComGrupo ? QStringLiteral("Grupo_Id;Pais;UF;Localidade;Nome")
                                      : QStringLiteral("Pais;UF;Localidade;Nome"));
}

namespace {

// Codigo is a parameter because the lookup's query does not select it. The texts are cut to the
// size of the list's field, so a 40-character name keeps its first 30.
void preencherAgencia(TKyClientDataSet& Lista, const DataSet& s, const QString& Codigo, int Grupo_Id)
{
    Lista.ForceValue(QStringLiteral("Id"), s.FieldByName("Id").Value());
    Lista.ForceValue(QStringLiteral("Codigo"), Codigo);
    for (const char* f : {"Nome", "Localidade", "UF", "Pais"})
        Lista.ForceValue(QString::fromLatin1(f), s.FieldByName(f).AsString().left(Lista.FieldByName(f).Size()));
    if (Lista.FindField(QStringLiteral("Grupo_Id")))
        Lista.ForceValue(QStringLiteral("Grupo_Id"), Grupo_Id);
}

} // namespace

QList<int> IdsAgencias(TKyClientDataSet& Lista)
{
    QList<int> ids;
    if (!Lista.Active())
        return ids;
    // The loop moves the list's cursor, so the guard is asked to restore it for whoever is on a
    // row.
    DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
    // A row emptied by AgenciaPorCodigo has a null Id and contributes nothing.
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        if (!Lista.FieldByName("Id").IsNull())
            ids << Lista.FieldByName("Id").AsInteger();
    return ids;
}

int AdicionarAgencias(TKyClientDataSet& Lista, SqlConnection& Conexao, const TFiltroSeccionamentos& Filtro,
                      int Grupo_Id)
{
    auto secoes = BuscarSeccionamentos(Conexao, Filtro);
    const QList<int> ja = IdsAgencias(Lista);
    // Starts with the ids already listed and grows with each row taken, so repeats within the
    // result are skipped too. With 3 and 7 listed and 7, 9, 9 found, one row is added and 1 is
    // returned.
    QSet<int> listados(ja.begin(), ja.end());
    // The list's fields by position, so that a state of thousands of sections is appended at once.
    const int nCampos = Lista.FieldCount();
    const int cId = Lista.FieldByName("Id").index(), cCodigo = Lista.FieldByName("Codigo").index();
    const Field* grupo = Lista.FindField(QStringLiteral("Grupo_Id"));
    // Pairs a column position in the list with the source field. The pointers belong to secoes and
    // follow its current row, so the query must stay alive through the loop.
    std::vector<std::pair<int, const Field*>> textos;
    for (const char* f : {"Nome", "Localidade", "UF", "Pais"})
        textos.emplace_back(Lista.FieldByName(f).index(), &secoes->FieldByName(f));
    const Field& id = secoes->FieldByName("Id");
    const Field& codigo = secoes->FieldByName("Codigo");
    std::vector<std::vector<Variant>> novas;
    for (secoes->First(); !secoes->Eof(); secoes->Next()) {
        const int i = id.AsInteger();
        if (listados.contains(i))
            continue;
        // Every column starts null, so one that is not assigned below stays null.
        std::vector<Variant> r(std::size_t(nCampos), Variant::null());
        r[std::size_t(cId)] = id.Value();
        r[std::size_t(cCodigo)] = codigo.AsString();
        for (const auto& [c, f] : textos)
            r[std::size_t(c)] = f->AsString();
        if (grupo)
            r[std::size_t(grupo->index())] = Grupo_Id;
        novas.push_back(std::move(r));
        listados.insert(i);
    }
    // Counted before the move, which hands the rows over to AppendRecords.
    const int n = int(novas.size());
    Lista.AppendRecords(std::move(novas));
    Lista.First();
    return n;
}

void AgenciaPorCodigo(TKyClientDataSet& Lista, SqlConnection& Conexao, const QString& Codigo, const QStringList& Tipos,
                      const QString& FiltroSetor, const QString& Mensagem)
{
    // The normalised code is used for the search, the row and the message alike: 12 typed becomes
    // 0012.
    const QString codigo = CodigoSeccionamento(Codigo);
    if (codigo.isEmpty()) {
        // Clears the Id as well, so the row no longer counts in IdsAgencias.
        for (int i = 0; i < Lista.FieldCount(); ++i)
            Lista.ForceValue(Lista.FieldAt(i).FieldName(), Variant::null());
        return;
    }
    SqlBinds binds{{"Codigo", codigo}};
    QString tipos = CondicaoTiposSeccionamento(Tipos, binds);
    // FiltroSetor enters as SQL text, not as a bound value, so it must be a complete condition
    // built by the program that can stand beside an AND.
    if (!FiltroSetor.isEmpty())
        tipos = tipos.isEmpty() ? FiltroSetor : tipos + QStringLiteral(" AND ") + FiltroSetor;
    // The left joins let a section without a locality be found, with its place columns null.
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT Seccionamento.Id, Seccionamento.Nome, Localidade.Nome AS Localidade, UF.Sigla AS UF, Pais.Nome AS Pais
          FROM Seccionamento
          LEFT JOIN Localidade ON Localidade.Id = Seccionamento.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN Pais ON Pais.Id = UF.Pais_Id
         WHERE Seccionamento.Codigo = :Codigo%1)")
                             .arg(tipos.isEmpty() ? QString() : QStringLiteral(" AND ") + tipos),
                         binds);
    // Raised before any field is written, so a refused code leaves the row's earlier values in
    // place.
    if (q->IsEmpty())
        throw Exception(QString(Mensagem).replace(QStringLiteral("%s"), codigo));
    preencherAgencia(Lista, *q, codigo, 0);
}
