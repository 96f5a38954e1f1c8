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
    std::vector<TKyCampoMemoria> campos = {
        {"Id", ftInteger, 0, nullptr, 0, true},          {"Codigo", ftString, 4, "Código", 8},
        {"Nome", ftString, 30, "Nome", 25, false, true}, {"Localidade", ftString, 30, "Localidade", 20, false, true},
        {"UF", ftString, 2, "UF", 5, false, true},       {"Pais", ftString, 30, "País", 20, false, true}};
    if (ComGrupo)
        campos.push_back({"Grupo_Id", ftInteger, 0, nullptr, 0, true});
    Lista.Criar(campos);
    Lista.FieldByName("Codigo").setRequired(true);
    Lista.setIndexFieldNames(ComGrupo ? QStringLiteral("Grupo_Id;Pais;UF;Localidade;Nome")
                                      : QStringLiteral("Pais;UF;Localidade;Nome"));
}

namespace {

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
    DisabledControls quieto(Lista, DisabledControls::RestoreCursor);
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
    QSet<int> listados(ja.begin(), ja.end());
    int novas = 0;
    {
        DisabledControls quieto(Lista);
        for (secoes->First(); !secoes->Eof(); secoes->Next()) {
            const int id = secoes->FieldByName("Id").AsInteger();
            if (listados.contains(id))
                continue;
            Lista.Append();
            preencherAgencia(Lista, *secoes, secoes->FieldByName("Codigo").AsString(), Grupo_Id);
            Lista.Post();
            listados.insert(id);
            ++novas;
        }
    }
    Lista.First();
    return novas;
}

void AgenciaPorCodigo(TKyClientDataSet& Lista, SqlConnection& Conexao, const QString& Codigo, const QStringList& Tipos,
                      const QString& FiltroSetor, const QString& Mensagem)
{
    const QString codigo = CodigoSeccionamento(Codigo);
    if (codigo.isEmpty()) {
        for (int i = 0; i < Lista.FieldCount(); ++i)
            Lista.ForceValue(Lista.FieldAt(i).FieldName(), Variant::null());
        return;
    }
    SqlBinds binds{{"Codigo", codigo}};
    QString tipos = CondicaoTiposSeccionamento(Tipos, binds);
    if (!FiltroSetor.isEmpty())
        tipos = tipos.isEmpty() ? FiltroSetor : tipos + QStringLiteral(" AND ") + FiltroSetor;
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
    if (q->IsEmpty())
        throw Exception(QString(Mensagem).replace(QStringLiteral("%s"), codigo));
    preencherAgencia(Lista, *q, codigo, 0);
}
