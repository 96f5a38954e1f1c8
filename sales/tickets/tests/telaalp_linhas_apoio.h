#pragma once

// What the tests of the voucher's lines share: the screen's fixture priced by the fare network of
// the engine tests over the departure's own route (line 00010 São Paulo 0001 - Curitiba 0002 of
// type 01 at 57.35, insurance 3.20, boarding fee 7.70 and add-ons 13.40, reference fare 60), the
// rights to add and delete lines, the departure of trip 1 as the schedule dialog hands it over,
// the readers of a line's rows, ticket management's reservation dialogs and the answers to the
// dialogs of a new open line.

#include "telaalp_apoio.h"
#include "KyTestDescontos.h"

#include "GravacaoReserva.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "LinhasAlp.h"
#include "ReservaPoltrona.h"
#include "uConsHorarioDlg.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace telaAlpTeste {

inline const TDateTime kSaidaLinha = TDateTime::fromDateTime(2031, 3, 10, 8, 30);

// Ticket management's reservation cancel: records the key "code/model/series/number" (trimmed)
// and answers as told, cancelling every ticket on OK; the key must be padded as the ticket table
// stores it.
class CancelamentoTeste : public ICancelarReserva {
public:
    CancelamentoTeste(bool Ok, QStringList& Chamadas) : m_ok(Ok), m_chamadas(Chamadas) {}
    bool CancelarReserva(const TChavePassagem& r) override
    {
        EXPECT_TRUE(r == TChavePassagem::De(r.Codigo, r.Modelo, r.Serie, r.Bilhete))
            << "a key not padded: "
            << QStringList{r.Codigo, r.Modelo, r.Serie, r.Bilhete}.join(QLatin1Char('|')).toStdString();
        m_chamadas << QStringList{r.Codigo, r.Modelo.trimmed(), r.Serie.trimmed(), r.Bilhete}.join(QLatin1Char('/'));
        if (m_ok)
            KyTestDb::instance().exec({QStringLiteral("UPDATE RoDaz.MVDQA50 SET SitBilh = 'C'")});
        return m_ok;
    }

private:
    bool m_ok;
    QStringList& m_chamadas;
};

class TransferenciaTeste : public ITransferenciaPassagem {
public:
    void AbrirTransferenciaPassagem(const TChavePassagem&) override {}
};

// The modal window a step expects; another one fails the test and is closed, so that it goes on.
template <class T> T* janelaEsperada(QWidget* w)
{
    auto* janela = qobject_cast<T*>(w);
    if (!janela) {
        ADD_FAILURE() << "another window: " << w->windowTitle().toStdString();
        if (auto* d = qobject_cast<QDialog*>(w))
            closeIfOpen(*d);
    }
    return janela;
}

// The schedule dialog of a new open line answered: São Paulo 0001 to Curitiba 0002 on the
// departure's day, its departures listed and shown to Visto, the next window (over the screen and
// the dialog) left to Seguinte, and the finish pressed, which must close the dialog.
inline void escolherPartida(QWidget* Tela, std::function<void(TFConsHorarioDlg&)> Visto,
                            std::function<void(QWidget*)> Seguinte)
{
    whenModal([Tela, Visto = std::move(Visto), Seguinte = std::move(Seguinte)](QWidget* w) {
        auto* d = janelaEsperada<TFConsHorarioDlg>(w);
        if (!d)
            return;
        const auto codigo = [](TKyComboEdit* e, const char* c) {
            e->setText(QLatin1String(c));
            e->Validate();
        };
        codigo(d->edtOrigem_Codigo, "0001");
        codigo(d->edtEmbarque_Codigo, "0001");
        codigo(d->edtDestino_Codigo, "0002");
        codigo(d->edtDesembarque_Codigo, "0002");
        d->edtDataViagem->setAsDate(kSaidaLinha.datePart());
        d->ckbMostrarTarifa->setChecked(false);
        d->Assistente->setActivePage(d->pagHorario);
        kyforms::Processar();
        Visto(*d);
        whenModal(Seguinte, QList<QPointer<QWidget>>{QPointer<QWidget>(Tela), QPointer<QWidget>(d)});
        d->Assistente->button(WizardButtonKind::Finish)->click();
        kyforms::Processar();
        if (d->isVisible()) {
            ADD_FAILURE() << "the schedule dialog stayed open";
            d->done(mrCancel);
        }
    });
}

// The quantity dialog answered with that number; the next window, over Tela, left to Seguinte.
inline void responderQuantidade(QWidget* Dialogo, const char* Quantidade, QWidget* Tela,
                                std::function<void(QWidget*)> Seguinte)
{
    whenModal(std::move(Seguinte), QList<QPointer<QWidget>>{QPointer<QWidget>(Tela)});
    Dialogo->findChild<QLineEdit*>()->setText(QLatin1String(Quantidade));
    Dialogo->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
}

class LinhasAlpTest : public TelaAlpTest {
protected:
    void SetUp() override
    {
        TelaAlpTest::SetUp();
        QStringList sql;
        for (const QString& s : redeTarifas())
            if (!s.contains(QLatin1String("INTO Rota ")) && !s.contains(QLatin1String("INTO ComplementoRota "))
                && !s.contains(QLatin1String("INTO ItinerarioLinhaRota "))
                && !s.contains(QLatin1String("Proc_AtualizarLinhaKmTempo")))
                sql << s;
        sql << QStringLiteral("INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id,"
                              " ValorIda, ValorIdaReferencial) VALUES (4, 1, 1, 57.35, 60)")
            // Two add-ons of the fare's validity.
            << QStringLiteral(
                   "INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id,"
                   " Valor, Ida, Volta) VALUES (4, 1, 1, 6.25, 1, 1), (4, 1, 2, 1.5, 1, 1)")
            // What the schedule dialog reads, at its neutral values.
            << QStringLiteral(
                   "INSERT INTO Parametro (Nome, Valor) VALUES ('DesabilitarHorarioDeLinhaSemRecursoCadastrado',"
                   " 'N'), ('LinhaBloqueioMarcacao', ''), ('CategoriaNaoMarcaIdosoParcial', ''),"
                   " ('BloqueioInternacionalPorLinha', ''), ('BloqueioInternacionalPorAgencia', 'N')");
        exec(sql);
        direito("actReservaAteDataHoraViagem", false);
        CriarCamposReserva(reservas);
        for (const char* a : {"actIncluirItinerarioALP", "actExcluirItinerarioALP"})
            direito(a, true);
    }

    void TearDown() override
    {
        TServico<IDetalhePassagem>::Remover();
        TServico<ICancelarReserva>::Remover();
        TServico<ITransferenciaPassagem>::Remover();
        exec({QStringLiteral("DROP TRIGGER IF EXISTS TR_TesteLinhaAlp")});
        TelaAlpTest::TearDown();
    }

    // Trip 1 from São Paulo to Curitiba, as the dialog shows it.
    static linhasAlp::TPartidaLinha partida()
    {
        linhasAlp::TPartidaLinha p;
        p.Viagem_Id = 1;
        p.Linha_Codigo = QStringLiteral("00010");
        p.Sentido = QStringLiteral("Ida");
        p.DataHoraSaida = kSaidaLinha;
        p.Empresa_Nome = QStringLiteral("Teste");
        p.Categoria_Codigo = QStringLiteral("01");
        p.CategoriaZVD_Lista = QStringLiteral("01");
        p.Origem_Codigo = p.Embarque_Codigo = QStringLiteral("0001");
        p.Destino_Codigo = p.Desembarque_Codigo = QStringLiteral("0002");
        return p;
    }

    // An effective discount rule of the line (10 %, full fare) or a limit rule.
    void regra(const char* tipo, const char* percentual)
    {
        exec({QStringLiteral("INSERT INTO Desconto (Descricao, Percentagem, Tipo, Confirmado, TipoTarifa, MsgPassagem)"
                             " VALUES ('REGRA', %1, '%2', 1, 'Cheia', 'REGRA')")
                  .arg(QLatin1String(percentual), QLatin1String(tipo)),
              QStringLiteral("INSERT INTO DescontoLinha (Desconto_Id, Linha_Id) SELECT MAX(Id), 1 FROM Desconto")});
        KyFrequenciaVendaDescontos();
    }

    // The line's row, its boarding stops, discounts and add-ons, each as text.
    QString linhaGravada(int Linha_Id)
    {
        return lista(
            QStringLiteral("SELECT CONCAT_WS('|', Quantidade, Seccionamento_Id_Origem, Seccionamento_Id_Destino,"
                           " Viagem_Id, CAST(Tarifa AS DECIMAL(12,2)), CAST(Seguro AS DECIMAL(12,2)),"
                           " CAST(TaxaEmbarque AS DECIMAL(12,2))) FROM AlpPassagem WHERE Id = :Id"),
            {{"Id", Linha_Id}});
    }
    QString recurso(int Linha_Id)
    {
        return lista(QStringLiteral("SELECT CONCAT_WS('/', Seccionamento_Id_Embarque, Seccionamento_Id_Desembarque)"
                                    " FROM AlpPassagemRecurso WHERE AlpPassagem_Id = :Id"),
                     {{"Id", Linha_Id}});
    }
    QString descontos(int Linha_Id)
    {
        return lista(QStringLiteral("SELECT CONCAT_WS('/', Tipo, TipoTarifa, CAST(Valor AS DECIMAL(12,2))) FROM"
                                    " AlpPassagemDesconto WHERE AlpPassagem_Id = :Id ORDER BY Tipo"),
                     {{"Id", Linha_Id}});
    }
    QString adicionais(int Linha_Id)
    {
        return lista(QStringLiteral("SELECT CONCAT_WS('/', TipoAdicionalTarifa_Id, CAST(Valor AS DECIMAL(12,2))) FROM"
                                    " AlpPassagemAdicional WHERE ALPPassagem_Id = :Id ORDER BY TipoAdicionalTarifa_Id"),
                     {{"Id", Linha_Id}});
    }
    int contar(const char* tabela) { return numero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela)); }

    // A seat of trip 1 for the reservation's save, held by the session's agent, as the window
    // holds it.
    void reservar(int poltrona)
    {
        const int semaforo = segurar(poltrona);
        reservas.Append();
        const auto s = [&](const char* nome, const QString& v) { reservas.FieldByName(nome).setAsString(v); };
        const auto d = [&](const char* nome, TDateTime v) { reservas.FieldByName(nome).setAsDateTime(v); };
        reservas.FieldByName("Viagem_Id").setAsInteger(1);
        s("Empresa_Codigo", QStringLiteral("00001"));
        s("Linha_Codigo", QStringLiteral("00010"));
        s("Linha_Descricao", QStringLiteral("SÃO PAULO - CURITIBA"));
        s("Sentido", QStringLiteral("Ida"));
        s("Categoria_Codigo", QStringLiteral("01"));
        s("Origem_Codigo", QStringLiteral("0001"));
        s("Destino_Codigo", QStringLiteral("0002"));
        s("Embarque_Codigo", QStringLiteral("0001"));
        s("Desembarque_Codigo", QStringLiteral("0002"));
        d("DataSaida", kSaidaLinha.datePart());
        d("HoraSaida", kSaidaLinha.timePart());
        d("DataHoraSaida", kSaidaLinha);
        d("DataViagem", kSaidaLinha.datePart());
        d("HoraViagem", kSaidaLinha.timePart());
        d("DataHoraViagem", kSaidaLinha);
        reservas.FieldByName("Poltrona").setAsInteger(poltrona);
        reservas.FieldByName("Semaforo_Id").setAsInteger(semaforo);
        s("Passageiro_Nome", QStringLiteral("ANA SOUZA"));
        s("Passageiro_Telefone", QStringLiteral("41 3333-4444"));
        s("Passageiro_OrgaoExpedidor", QStringLiteral("RG"));
        s("Passageiro_Identidade", QStringLiteral("12.345.678-9"));
        reservas.Post();
    }

    // The reservation's save of the seats added, for the voucher, each row handed to OnGravar; the
    // error, "<abort>" or empty.
    QString gravarReservas(int Alp_Id, bool Idoso, const TReservaGravarLinha& OnGravar)
    {
        TEstadoReserva e;
        e.AlpTelevenda = true;
        e.NumAlpTelevenda = Alp_Id;
        e.MarcacaoIdosoParcial = Idoso;
        e.Agencia = QStringLiteral("0002");
        e.Horario_Id = Horario;
        e.Itinerario = {QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0001"), QStringLiteral("0002")};
        KyMessageResponder respostas([](KyMessage&) { return mrOk; });
        return erroDe([&] {
            gravadas = TGravacaoReserva().Gravar(
                reservas, e,
                [](const TExpiracaoReserva& l, TDateTime& v) {
                    v = TDateTime(l.Data.value() + l.Hora.value());
                    return true;
                },
                OnGravar);
        });
    }
    static TReservaGravarLinha vincular(linhasAlp::TReservaLinhasAlp& linhas)
    {
        return [&linhas](int id, int viagem, const QString& e, const QString& d) { linhas.Gravar(id, viagem, e, d); };
    }

    TKyClientDataSet reservas;
    TResultadoReserva gravadas;
};

} // namespace telaAlpTeste
