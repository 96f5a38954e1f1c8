#include "CamposHorario.h"

#include "uBaseAssDB.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uRegistros.h"

bool BuscarTipoVeiculoLinha(TKyZDataSet& Mestre)
{
    TTipoVeiculoLinha t;
    if (!GetBusca().TipoVeiculoLinha(t, Mestre.FieldByName(QStringLiteral("Linha_Codigo")).AsString()))
        return false;
    PreencherDaBusca(Mestre, {{"TipoVeiculo_Id", Variant(t.TipoVeiculo.Id)},
                              {"TipoVeiculo_CodigoZVD", Variant(t.TipoVeiculo.CategoriaZVD)},
                              {"TipoVeiculo_Descricao", Variant(t.TipoVeiculo.Descricao)}});
    return true;
}

bool BuscarVizoPoltrona(TKyZDataSet& Mestre)
{
    TVizoPoltrona v;
    if (!GetBusca().VizoPoltrona(v))
        return false;
    PreencherDaBusca(Mestre, {{"VizoPoltrona_Id", Variant(v.Id)},
                              {"VizoPoltrona_Descricao", Variant(v.Descricao)},
                              {"VizoPoltrona_Poltronas", Variant(v.Poltronas)}});
    return true;
}

bool BuscarSeccionamentoLinha(TKyZDataSet& Mestre, const QString& Prefixo)
{
    TSeccionamento s;
    if (!GetBusca().SeccionamentoLinha(s, Mestre.FieldByName(QStringLiteral("Linha_Id")).AsInteger()))
        return false;
    PreencherDaBusca(Mestre, {{(Prefixo + QStringLiteral("_Id")).toLatin1().constData(), Variant(s.Id)}});
    Mestre.ForceValue(Prefixo + QStringLiteral("_Codigo"), Variant(s.Codigo));
    Mestre.ForceValue(Prefixo + QStringLiteral("_Nome"), Variant(s.Nome));
    return true;
}

TKyMetaFieldDef SeccionamentoDaLinha(TKyMetaFieldDef Campo, TKyZDataSet* Mestre, const char* Prefixo)
{
    Campo.OnSetText = [Mestre, Prefixo](Field&, const QString& text) {
        const QString p = QLatin1String(Prefixo);
        GetEvento().SeccionamentoLinhaSetText(*Mestre, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                              p + QStringLiteral("_Nome"), text,
                                              Mestre->FieldByName(QStringLiteral("Linha_Id")).AsInteger());
    };
    return Campo;
}
