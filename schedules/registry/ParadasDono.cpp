/*
 * Ties the section columns of a grid row to the owner's stops: typed code is looked up under the
 * owner's condition, and a searched section is written straight into the row. Both ways rely on
 * columns named prefix plus _Id, _Codigo and _Nome.
 */
#include "ParadasDono.h"

#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "uEvento.h"
#include "uRegistros.h"

void ParadaSetText(const TParadasDono& Paradas, TKyZDataSet& DS, const QString& Prefixo, const QString& Text)
{
    // Atual is called at each lookup, so the condition is bound to the owner current at that
    // moment.
    GetEvento().Executar(EntradaEvento(QStringLiteral("Seccionamento")), DS,
                         {Prefixo + QStringLiteral("_Id"), Prefixo + QStringLiteral("_Codigo"),
                          Prefixo + QStringLiteral("_Nome"), QString(), QString(), QString()},
                         {.Texto = Text,
                          .Filtro = Paradas.Condicao,
                          .MsgNaoCad = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                          .Parametros = {{Paradas.Chave, Paradas.Atual()}}});
}

QString PontaNaGrade(const TKyDBGrid& Grade, const QStringList& Prefixos)
{
    const Field* campo = Grade.SelectedField();
    if (!campo)
        return {};
    // With "Embarque_Codigo" selected, the prefix "Embarque" is returned; the _Nome column gives
    // empty.
    for (const QString& p : Prefixos)
        if (campo->FieldName() == p + QStringLiteral("_Codigo"))
            return p;
    return {};
}

void PreencherParada(TKyZDataSet& DS, const QString& Prefixo, const TSeccionamento& Secao)
{
    // The row must be in edit before its values are written.
    DS.EnsureEditing();
    DS.ForceValue(Prefixo + QStringLiteral("_Id"), Variant(Secao.Id));
    DS.ForceValue(Prefixo + QStringLiteral("_Codigo"), Variant(Secao.Codigo));
    DS.ForceValue(Prefixo + QStringLiteral("_Nome"), Variant(Secao.Nome));
}
