#include "uEscalaVeiculo.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "uMsgDadosDlg.h"
#include "uBaldeacaoItemClassificacaoDlg.h"
#include "uParametro.h"
#include "uViagemVeiculoDlg.h"

#include <QAction>

namespace escalaVeiculo {

void VerificarEscalarVeiculo()
{
    const QAction* acao = DM->ActionList.Action(QStringLiteral("actEscalarVeiculo"));
    if (!acao || !acao->isVisible() || !acao->isEnabled())
        RaiseError(TPermissionCatalogue::MensagemSemPermissao(acao));
}

bool LinhaRodoviaria(const QString& Linha_Tipo)
{
    return Linha_Tipo.compare(QStringLiteral("Rodoviário"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<TKyZReadOnlyQuery> PassagensSemPoltrona(SqlConnection& Conexao, int Viagem_Id,
                                                        const QString& Seccionamento_Codigo, int Veiculo_Id)
{
    // The vehicle runs from its stop until the next stop where another assignment of the trip
    // (cancelled ones too) begins, or to the trip's end; a ticket rides on that stretch when it
    // boards before its end and alights after its start, both strictly.
    auto trecho = KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT Origem.TempoOrigem,"
                       " IFNULL((SELECT MIN(Proximo.TempoTotal) FROM ViagemVeiculo"
                       " JOIN ViagemItem AS Proximo ON Proximo.Id = ViagemVeiculo.ViagemItem_Id"
                       " WHERE Proximo.Viagem_Id = :Viagem_Id AND Proximo.TempoTotal > Origem.TempoOrigem),"
                       " (SELECT MAX(Ultimo.TempoTotal) FROM ViagemItem AS Ultimo WHERE Ultimo.Viagem_Id = :Viagem_Id))"
                       " AS TempoDestino"
                       " FROM (SELECT MIN(ViagemItem.TempoTotal) AS TempoOrigem FROM ViagemItem"
                       " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                       " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                       " WHERE ViagemItem.Viagem_Id = :Viagem_Id AND Seccionamento.Codigo = :Seccionamento_Codigo)"
                       " AS Origem"),
        {{"Viagem_Id", Viagem_Id}, {"Seccionamento_Codigo", Seccionamento_Codigo}});
    const Variant origem = trecho->FieldByName("TempoOrigem").Value();
    const Variant destino = trecho->FieldByName("TempoDestino").Value();
    return KyOpenQuery(
        Conexao,
        QStringLiteral(
            "SELECT Passagem.Codigo, Passagem.Modelo, Passagem.Serie, Passagem.Bilhete,"
            " CONCAT(Embarque.Codigo, ' - ', Embarque.Nome) AS Embarque,"
            " CONCAT(Desembarque.Codigo, ' - ', Desembarque.Nome) AS Desembarque,"
            " Passagem.Poltrona, Passagem.NomePass, Passagem.Fone"
            " FROM Viagem"
            " JOIN Horario ON Horario.Id = Viagem.Horario_Id"
            " JOIN Linha ON Linha.Id = Horario.Linha_Id"
            " JOIN RoDaz.MVDQA50 AS Passagem ON Passagem.CodLin = Linha.Codigo AND Passagem.Saida = Viagem.DataSaida"
            " AND Passagem.HorInic = Viagem.HoraSaida AND Passagem.Sentido = IF(Horario.Sentido = 'Ida', '1', '2')"
            " JOIN Seccionamento AS Embarque ON Embarque.Codigo = Passagem.CodEmb"
            " JOIN Seccionamento AS Desembarque ON Desembarque.Codigo = Passagem.Desemb"
            " WHERE Passagem.Poltrona > 0 AND Passagem.Viagem IS NOT NULL AND Passagem.HorPart IS NOT NULL"
            " AND Passagem.SitBilh = 'N' AND Viagem.Id = :Viagem_Id"
            " AND (TRIM(Passagem.Modelo) <> 'RESERVA'"
            " OR TIMESTAMP(Passagem.Viagem, Passagem.HorPart) >= Func_HoraLocalSecc(Embarque.Id, CURRENT_TIMESTAMP)"
            " OR ((TRIM(Passagem.Serie) = :SerieReservaVenda"
            " OR EXISTS(SELECT 1 FROM AlpPassagemReserva WHERE AlpPassagemReserva.MVDQA50_Id = Passagem.Id))"
            " AND NOT Func_ExisteDigitacaoCarro(Viagem.Id, Embarque.Id)))"
            " AND NOT EXISTS(SELECT 1 FROM Veiculo"
            " JOIN VizoPoltronaItem ON VizoPoltronaItem.VizoPoltrona_Id = Veiculo.VizoPoltrona_Id"
            " WHERE Veiculo.Id = :Veiculo_Id AND VizoPoltronaItem.Numero = Passagem.Poltrona)"
            " AND (SELECT MIN(Parada.TempoTotal) FROM ViagemItem AS Parada"
            " JOIN ComplementoRota ON ComplementoRota.Id = Parada.ComplementoRota_Id"
            " WHERE Parada.Viagem_Id = Viagem.Id AND ComplementoRota.Seccionamento_Id = Embarque.Id)"
            " < :TempoDestino"
            " AND (SELECT MAX(Parada.TempoTotal) FROM ViagemItem AS Parada"
            " JOIN ComplementoRota ON ComplementoRota.Id = Parada.ComplementoRota_Id"
            " WHERE Parada.Viagem_Id = Viagem.Id AND ComplementoRota.Seccionamento_Id = Desembarque.Id)"
            " > :TempoOrigem"
            " ORDER BY Passagem.Poltrona"),
        {{"Viagem_Id", Viagem_Id},
         {"Veiculo_Id", Veiculo_Id},
         {"TempoOrigem", origem},
         {"TempoDestino", destino},
         {"SerieReservaVenda", GetParametro().AsString(QStringLiteral("SerieReservaVenda")).trimmed()}});
}

void VerificarPoltronas(SqlConnection& Conexao, const QString& Linha_Tipo, int Viagem_Id,
                        const QString& Seccionamento_Codigo, int Veiculo_Id)
{
    if (!LinhaRodoviaria(Linha_Tipo))
        return;
    auto passagens = PassagensSemPoltrona(Conexao, Viagem_Id, Seccionamento_Codigo, Veiculo_Id);
    if (passagens->IsEmpty())
        return;
    struct TColuna {
        const char* Campo;
        const char* Rotulo;
        int Largura;
    };
    for (const TColuna& c :
         {TColuna{"Codigo", "Empresa", 6}, TColuna{"Modelo", "Modelo", 10}, TColuna{"Serie", "Série", 5},
          TColuna{"Bilhete", "Bilhete", 10}, TColuna{"Embarque", "Embarque", 25},
          TColuna{"Desembarque", "Desembarque", 25}, TColuna{"Poltrona", "Poltrona", 2},
          TColuna{"NomePass", "Passageiro", 30}, TColuna{"Fone", "Telefone", 15}}) {
        Field& f = passagens->FieldByName(QLatin1String(c.Campo));
        f.setDisplayLabel(QString::fromUtf8(c.Rotulo));
        f.setDisplayWidth(c.Largura);
    }
    MsgDadosErro(passagens.get(), 700, 350,
                 QStringLiteral("As passagens abaixo estão marcadas em poltronas que não estão disponíveis neste "
                                "veículo."));
    throw EAbort();
}

void ExcluirDependentes(SqlConnection& Conexao, int ViagemVeiculo_Id)
{
    const SqlBinds id = {{"ViagemVeiculo_Id", ViagemVeiculo_Id}};
    KyExecSQL(Conexao,
              QStringLiteral("DELETE BaldeacaoItemMotivo FROM BaldeacaoItemMotivo"
                             " JOIN BaldeacaoItem ON BaldeacaoItem.Id = BaldeacaoItemMotivo.BaldeacaoItem_Id"
                             " JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id"
                             " WHERE Baldeacao.ViagemVeiculo_Id = :ViagemVeiculo_Id"),
              id);
    KyExecSQL(Conexao,
              QStringLiteral("DELETE BaldeacaoItem FROM BaldeacaoItem"
                             " JOIN Baldeacao ON Baldeacao.Id = BaldeacaoItem.Baldeacao_Id"
                             " WHERE Baldeacao.ViagemVeiculo_Id = :ViagemVeiculo_Id"),
              id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM Baldeacao WHERE ViagemVeiculo_Id = :ViagemVeiculo_Id"), id);
    KyExecSQL(Conexao, QStringLiteral("DELETE FROM ViagemVeiculoVeiculo WHERE ViagemVeiculo_Id = :ViagemVeiculo_Id"),
              id);
}

bool Cancelado(const DataSet& ViagemVeiculo)
{
    const Field* f = ViagemVeiculo.FindField(QStringLiteral("DataCancel"));
    return f && !f->IsNull();
}

bool BaldeacaoHabilitada(const DataSet& ViagemVeiculo)
{
    return ViagemVeiculo.Active() && !ViagemVeiculo.IsEmpty()
           && ViagemVeiculo.FieldByName(QStringLiteral("TrocaVeiculo")).AsInteger() == 1;
}

bool ClassificacaoHabilitada(const DataSet& ViagemVeiculo)
{
    return BaldeacaoHabilitada(ViagemVeiculo)
           && DM->ActionList.Permitido(QStringLiteral("actInformarClassificacaoTecnica"));
}

namespace {
template <typename E> void Encadear(E& Evento, E Novo)
{
    Evento = [anterior = std::move(Evento), Novo = std::move(Novo)](auto&&... a) {
        Novo(a...);
        if (anterior)
            anterior(a...);
    };
}
} // namespace

void AplicarRegras(TEscalaVeiculo& Escala)
{
    TKyZDataSet& ds = Escala.ViagemVeiculo();
    TEscalaVeiculo* escala = &Escala;
    Encadear(ds.BeforeInsert, DataSetNotifyEvent([](DataSet&) { VerificarEscalarVeiculo(); }));
    Encadear(ds.BeforeDelete, DataSetNotifyEvent([](DataSet&) { VerificarEscalarVeiculo(); }));
    Encadear(ds.BeforeEdit, DataSetNotifyEvent([](DataSet& d) {
                 VerificarEscalarVeiculo();
                 if (Cancelado(d))
                     RaiseError(QStringLiteral("Não é permitido alterar."));
             }));
    Encadear(ds.BeforePost, DataSetNotifyEvent([escala](DataSet& d) {
                 VerificarPoltronas(*static_cast<TKyZDataSet&>(d).Connection(), escala->Linha_Tipo(),
                                    escala->Viagem_Id(),
                                    d.FieldByName(QStringLiteral("Seccionamento_Codigo")).AsString(),
                                    d.FieldByName(QStringLiteral("Veiculo_Id")).AsInteger());
             }));
    Encadear(ds.BeforeUpdate, std::function<void(DataSet&, TUpdateKind)>([](DataSet& d, TUpdateKind Tipo) {
                 if (Tipo == ukDelete)
                     ExcluirDependentes(*static_cast<TKyZDataSet&>(d).Connection(),
                                        d.FieldByName(QStringLiteral("Id")).AsInteger());
             }));
}

} // namespace escalaVeiculo

namespace {

class TServicosVeiculoViagemTS : public TServicosVeiculoViagem {
public:
    void PrepararViagemVeiculo(TEscalaVeiculo& Escala) override { escalaVeiculo::AplicarRegras(Escala); }

    void NovoVeiculo(TEscalaVeiculo& Escala) override
    {
        escalaVeiculo::VerificarEscalarVeiculo();
        // The first stop is offered only while no vehicle runs the trip yet (a transshipped or
        // cancelled row does not count).
        const bool semVeiculo =
            KyScalar(
                DM->Connection,
                QStringLiteral(
                    "SELECT NOT EXISTS(SELECT 1 FROM ViagemVeiculo"
                    " JOIN ViagemItem ON ViagemItem.Id = ViagemVeiculo.ViagemItem_Id"
                    " WHERE ViagemItem.Viagem_Id = :Viagem_Id"
                    " AND NOT EXISTS(SELECT 1 FROM ViagemVeiculoCancel"
                    " WHERE ViagemVeiculoCancel.ViagemVeiculo_Id = ViagemVeiculo.Id)"
                    " AND NOT EXISTS(SELECT 1 FROM Baldeacao WHERE Baldeacao.ViagemVeiculo_Id = ViagemVeiculo.Id))"),
                {{"Viagem_Id", Escala.Viagem_Id()}})
                .toInt()
            != 0;
        QString item, codigo, nome;
        if (semVeiculo) {
            auto q =
                KyOpenQuery(DM->Connection,
                            QStringLiteral("SELECT ViagemItem.Id, Seccionamento.Codigo, Seccionamento.Nome"
                                           " FROM ViagemItem"
                                           " JOIN ComplementoRota ON ComplementoRota.Id = ViagemItem.ComplementoRota_Id"
                                           " JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id"
                                           " WHERE ViagemItem.Viagem_Id = :Viagem_Id"
                                           " ORDER BY ViagemItem.TempoTotal, ViagemItem.Id LIMIT 1"),
                            {{"Viagem_Id", Escala.Viagem_Id()}});
            if (!q->IsEmpty()) {
                item = q->FieldByName("Id").AsString();
                codigo = q->FieldByName("Codigo").AsString();
                nome = q->FieldByName("Nome").AsString();
            }
        }
        EscalarVeiculo(Escala, item, codigo, nome);
    }

    void AlterarBaldeacao(TEscalaVeiculo& Escala) override
    {
        TKyZDataSet& vv = Escala.ViagemVeiculo();
        if (vv.IsEmpty())
            return;
        if (escalaVeiculo::Cancelado(vv))
            RaiseError(QStringLiteral("Não é permitido alterar."));
        AlterarEscalaVeiculo(Escala, vv.FieldByName(QStringLiteral("Id")).AsInteger());
    }

    void ClassificacaoTecnica(TEscalaVeiculo& Escala) override
    {
        TKyZDataSet& vv = Escala.ViagemVeiculo();
        if (vv.IsEmpty())
            return;
        const int baldeacao =
            KyScalar(DM->Connection,
                     QStringLiteral("SELECT Id FROM Baldeacao WHERE ViagemVeiculo_Id = :ViagemVeiculo_Id"
                                    " ORDER BY Id LIMIT 1"),
                     {{"ViagemVeiculo_Id", vv.FieldByName(QStringLiteral("Id")).AsInteger()}})
                .toInt();
        if (baldeacao != 0)
            ExibirClassificacaoTecnica(baldeacao);
    }
};

} // namespace

void RegistrarVeiculosViagem()
{
    TServico<TServicosVeiculoViagem>::Registrar(std::make_unique<TServicosVeiculoViagemTS>());
}

void RemoverVeiculosViagem()
{
    TServico<TServicosVeiculoViagem>::Remover();
}
