/*
 * Fills a list with the sections chosen by a filter, each section once, marked with the group the
 * caller passes in. PrepararListagemAgencias has to run first, because ListarAgencias looks the
 * fields up by name in the list it created. The filter's condition, its source tables and its
 * order come from the shared section filter, and the rows are gathered in memory before being
 * appended together.
 */
#include "ListagemAgencias.h"

#include "Field.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "SeccionamentosFiltro.h"

#include <QSet>

void PrepararListagemAgencias(TKyClientDataSet& Lista)
{
    // Codigo is the one visible field without the read-only option, and it is made required below.
    // The sizes given here are also the lengths to which ListarAgencias cuts the texts.
    Lista.Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Codigo", ftString, 4, "Código", 8},
                 {"Nome", ftString, 30, "Nome", 25, coSomenteLeitura},
                 {"Localidade", ftString, 30, "Localidade", 20, coSomenteLeitura},
                 {"endereco", ftString, 100, "Endereco", 40, coSomenteLeitura},
                 {"UF", ftString, 2, "UF", 3, coSomenteLeitura},
                 {"Pais", ftString, 30, "País", 8, coSomenteLeitura},
                 {"Grupo_Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Telefone1", ftString, 15, "Telefone1", 13, coSomenteLeitura},
                 {"Telefone2", ftString, 15, "Telefone2", 13, coSomenteLeitura},
                 {"email", ftString, 100, "email", 25, coSomenteLeitura}});
    Lista.FieldByName("Codigo").setRequired(true);
    Lista.AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    // The list shows its rows in this order whatever order they are appended in.
    Lista.setIndexFieldNames(QStringLiteral("Grupo_Id;Pais;UF;Localidade;Nome"));
}

int ListarAgencias(TKyClientDataSet& Lista, SqlConnection& Conexao, const TFiltroSeccionamentos& Filtro, int Grupo_Id)
{
    // A pending edit is dropped before the rows go. Both steps come before the query is opened, so
    // if opening it throws the list is already empty.
    Lista.Cancel();
    Lista.EmptyDataSet();
    SqlBinds binds;
    // Adds the condition's values to binds, so it has to run before binds is handed to
    // KyOpenQuery.
    const QString condicao = CondicaoSeccionamentos(Filtro, binds);
    auto q = KyOpenQuery(Conexao,
                         QStringLiteral(R"(
        SELECT Seccionamento.Id, Seccionamento.Codigo, Seccionamento.Nome, Localidade.Nome AS Localidade,
               UF.Sigla AS UF, Pais.Nome AS Pais, Pessoa.eMailWeb AS Email, Seccionamento.Endereco,
               Seccionamento.Telefone1, Seccionamento.Telefone2
          FROM %1
          JOIN Pessoa ON Pessoa.Id = Seccionamento.Pessoa_Id
         WHERE %2
         ORDER BY %3)")
                             .arg(OrigemSeccionamentos(), condicao, OrdemSeccionamentos()),
                         binds);
    // Each text cut to its field, the rows appended at once in the list's field order.
    const std::pair<const char*, const char*> textos[] = {
        {"Codigo", "Codigo"}, {"Nome", "Nome"}, {"Localidade", "Localidade"}, {"endereco", "Endereco"},
        {"UF", "UF"},         {"Pais", "Pais"}, {"Telefone1", "Telefone1"},   {"Telefone2", "Telefone2"},
        {"email", "Email"}};
    // The fields are looked up by name once, ahead of the loop. The pointers refer to the fields
    // of Lista and q, so neither may be rebuilt while they are in use.
    std::vector<std::pair<const Field*, const Field*>> campos;
    for (const auto& [lista, origem] : textos)
        campos.emplace_back(&Lista.FieldByName(lista), &q->FieldByName(origem));
    const Field& id = q->FieldByName("Id");
    const int cId = Lista.FieldByName("Id").index(), cGrupo = Lista.FieldByName("Grupo_Id").index();
    QSet<int> listados;
    std::vector<std::vector<Variant>> novas;
    for (q->First(); !q->Eof(); q->Next()) {
        // The joins may bring a section more than once; the first row read is the one kept. Ids 7,
        // 9, 7 give two rows.
        if (listados.contains(id.AsInteger()))
            continue;
        listados.insert(id.AsInteger());
        // Starts with every field null, so a null in the query stays null in the list and is not
        // turned into an empty text.
        std::vector<Variant> r(std::size_t(Lista.FieldCount()), Variant::null());
        r[std::size_t(cId)] = id.Value();
        r[std::size_t(cGrupo)] = Grupo_Id;
        for (const auto& [destino, origem] : campos)
            if (!origem->IsNull())
                r[std::size_t(destino->index())] = origem->AsString().left(destino->Size());
        novas.push_back(std::move(r));
    }
    const int n = int(novas.size());
    Lista.AppendRecords(std::move(novas));
    Lista.First();
    return n;
}
