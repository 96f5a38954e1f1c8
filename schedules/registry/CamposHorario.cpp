#include "CamposHorario.h"

#include "Exception.h"
#include "Horarios.h"
#include "KyMessages.h"
#include "uBaseAssDB.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uConfSenhaDlg.h"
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

void TipoVeiculoLinhaSetText(TKyZDataSet& Mestre, bool Confirmado, const QString& Text)
{
    if (Confirmado && !ExecutarConfSenhaDlg(QStringLiteral("Senha requerida para alterar o tipo de veículo.")))
        throw EAbort();
    const QString texto = Text.trimmed();
    if (texto.isEmpty()) {
        for (const char* campo : {"TipoVeiculo_Id", "TipoVeiculo_CodigoZVD", "TipoVeiculo_Descricao"})
            Mestre.ForceValue(QLatin1String(campo), Variant::null());
        return;
    }
    bool ok = false;
    const int id = texto.toInt(&ok);
    const auto tipo =
        ok ? TipoVeiculoDaLinha(*Mestre.Connection(), Mestre.FieldByName(QStringLiteral("Linha_Id")).AsInteger(), id)
           : std::nullopt;
    if (!tipo)
        RaiseErrorFmt(QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %d"), {Variant(id)});
    Mestre.ForceValue(QStringLiteral("TipoVeiculo_Id"), Variant(id));
    Mestre.ForceValue(QStringLiteral("TipoVeiculo_CodigoZVD"), Variant(tipo->CategoriaZVD));
    Mestre.ForceValue(QStringLiteral("TipoVeiculo_Descricao"), Variant(tipo->Descricao));
}
