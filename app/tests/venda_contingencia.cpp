// The README's walk-through of a sale ("The first sale"; the texts it quotes are asserted here), on the demo database
// as scripts/run loads it: the demo's clerk of Curitiba's bus station logs in with the first password the run script
// gives her, "Agência" › "BPe contingência" sells one seat of tomorrow's departure to Joinville for her agency, paid in
// cash, and the box with the data to pass on to the agency ends it; the ticket, its contingency sale item and the
// released seat hold stay behind.

#include "telas_apoio.h"

#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyHttpTestPeer.h"
#include "KyRadioDlg.h"
#include "uConfirmarPassagem.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"
#include "uMsgDadosDlg.h"

#include <QLabel>
#include <QRadioButton>

namespace {

using namespace kytelas;

// The space bar on the seat's cell of the lookup's map.
bool marcarPoltrona(TFConsHorarioDlg* d, int poltrona)
{
    TFrameVizoPoltrona* fr = d->FrameVizoPoltrona;
    for (TKyDBGrid* g : {fr->grdVizo1, fr->grdVizo2})
        for (int r = 0; r < g->model()->rowCount(); ++r)
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (g->model()->index(r, c).data().toInt() == poltrona) {
                    fr->pgcVizo->setCurrentWidget(g == fr->grdVizo1 ? fr->tabVizo1 : fr->tabVizo2);
                    g->setFocus();
                    g->setCurrentIndex(g->model()->index(r, c));
                    sendKey(g, Qt::Key_Space, QStringLiteral(" "));
                    Processar();
                    return true;
                }
    return false;
}

// What the clerk does in each window the sale opens, as the README tells it; what she saw.
struct TRoteiro {
    QStringList janelas;
    QString origem, embarque;
    int viagens = -1;
    bool poltronaMarcada = false;
    size_t paginas = 0;
    QString passageiro, titular;
    bool concluida = false;
    // The captions the README quotes, as the windows showed them.
    QStringList legendas;

    static QString semAtalho(QString texto) { return texto.remove(QLatin1Char('&')); }
    void anotarRotulos(QWidget* w)
    {
        for (QLabel* l : w->findChildren<QLabel*>())
            legendas << semAtalho(l->text());
    }

    void responder(QWidget* w)
    {
        janelas << w->windowTitle();
        if (auto* texto = w->findChild<QLineEdit*>(QStringLiteral("edtText"))) {
            // The search of the agency she works for: her own bus station.
            texto->setText(QStringLiteral("RODOVIÁRIA DE CURITIBA"));
            QTest::keyClick(texto, Qt::Key_Return);
            Processar();
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        } else if (w->windowTitle() == QStringLiteral("Opções")) {
            // "Venda normal".
            legendas << w->findChildren<QRadioButton*>().value(0)->text();
            w->findChildren<QRadioButton*>().value(0)->click();
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        } else if (auto* d = qobject_cast<TFConsHorarioDlg*>(w)) {
            legendas << d->pagMestre->title() << d->pagHorario->title()
                     << semAtalho(d->Assistente->button(WizardButtonKind::Next)->text());
            anotarRotulos(d);
            origem = d->edtOrigem_Codigo->Text();
            embarque = d->edtEmbarque_Codigo->Text();
            // To Joinville, tomorrow, seat 10 of the first departure listed.
            for (TKyComboEdit* e : {d->edtDestino_Codigo, d->edtDesembarque_Codigo}) {
                e->setText(QStringLiteral("0014"));
                e->Validate();
            }
            d->edtDataViagem->setAsDate(TDateTime::fromQDate(QDate::currentDate().addDays(1)));
            d->Assistente->setActivePage(d->pagHorario);
            Processar();
            viagens = d->cdsHorario->RecordCount();
            poltronaMarcada = marcarPoltrona(d, 10);
            legendas << semAtalho(d->Assistente->button(WizardButtonKind::Finish)->text());
            d->Assistente->button(WizardButtonKind::Finish)->click();
            Processar();
        } else if (auto* f = qobject_cast<TFConfirmarPassagem*>(w)) {
            // The ticket's page: the passenger by CPF (the demo's client Ana Paula Souza), then
            // "Concluir"; the sale stays on its last page, finished, and she closes it.
            paginas = f->PaginasPassagem().size();
            if (!f->cdsPassagem->IsEditing())
                f->cdsPassagem->Edit();
            f->cdsPassagem->FieldByName(QStringLiteral("Passageiro_CPF")).setText(QStringLiteral("846.205.173-80"));
            Processar();
            passageiro = f->cdsPassagem->FieldByName(QStringLiteral("Passageiro_Nome")).AsString();
            legendas << semAtalho(f->Assistente->button(WizardButtonKind::Finish)->text());
            f->Assistente->button(WizardButtonKind::Finish)->click();
            Processar();
            concluida = f->OperacaoConcluida();
            f->Close();
        } else if (auto* escolha = qobject_cast<TFMsgDadosDlg*>(w)) {
            // Ana Paula has dependents: the holder, on the first line.
            titular = escolha->Grid->model()->index(0, 1).data().toString();
            escolha->btnOk->click();
        } else if (w->windowTitle() == QLatin1String("Forma de pagamento")) {
            // Cash.
            legendas << w->findChildren<QRadioButton*>().value(0)->text();
            w->findChildren<QRadioButton*>().value(0)->click();
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        }
        Processar();
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !qobject_cast<TFConfirmarPassagem*>(w)) {
            ADD_FAILURE() << "a janela ficou aberta: " << w->windowTitle().toStdString();
            d->done(-1);
        }
    }
};

} // namespace

TEST(VendaDemo, AAtendenteVendeUmaPoltronaEmContingenciaParaASuaAgenciaComoOLeiaMeConta)
{
    ProgramaDemo programa;
    // The BP-e numbers come from the reservation service (scripts/run starts its stand-in).
    KyHttpTestPeer servico(KyHttpTestPeer::CertificadoTeste());
    ASSERT_NE(servico.port(), 0);
    TDM::BPe_GravarConfiguracaoReserva(servico.baseUrl(), QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"),
                                       KyHttpTestPeer::AutoridadeTeste());
    servico.Responder = [](const KyHttpTestPeer::Request&) {
        KyHttpTestPeer::Response r;
        r.status = 200;
        r.reason = "OK";
        r.headers = {{"Content-Type", "application/json"}};
        r.body = QByteArrayLiteral(R"({"cnpj": "48271369000165", "serie": 1, "numero": 501})");
        return r;
    };
    // The run script's first password; a second run leaves the one she chose.
    ASSERT_TRUE(GravarSenhaInicialUsuario(DmPrograma().Connection, QStringLiteral("CARLA"), QStringLiteral("Inicio9")));
    EXPECT_FALSE(GravarSenhaInicialUsuario(DmPrograma().Connection, QStringLiteral("CARLA"), QStringLiteral("Outra1")));

    // Every box answered as the README says: Yes to each question, OK to each notice.
    QStringList textos, erros;
    KyMessageResponder caixas([&](KyMessage& m) {
        (m.type == mtError ? erros : textos) << m.text;
        return m.buttons.contains(mbYes) ? mrYes : mrOk;
    });
    ApplicationOnException = [&](const Exception& e) { erros << e.message(); };
    const auto vistos = [&] { return (textos + erros).join(QLatin1Char('|')).toStdString(); };
    QPointer<TFPrincipal> janela =
        Entrar(QStringLiteral("CARLA"), QStringLiteral("Inicio9"), QStringLiteral("Carla2025"));
    ASSERT_NE(janela.data(), nullptr) << vistos();
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")), QStringLiteral("0011"));
    QAction* item = janela->ItemMenu(QStringLiteral("mniBPeContingencia"));
    ASSERT_TRUE(item && item->isVisible() && item->isEnabled());

    TRoteiro roteiro;
    QTimer vigia;
    vigia.setInterval(20);
    QList<QPointer<QWidget>> respondidas;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || respondidas.contains(w))
            return;
        respondidas << w;
        // From the window's own loop, so that the windows it opens in turn are answered too (a
        // timer is not called again while it runs).
        QMetaObject::invokeMethod(
            w, [&roteiro, w] { roteiro.responder(w); }, Qt::QueuedConnection);
    });
    vigia.start();
    const int ultimoBilhete = Valor(QStringLiteral("SELECT IFNULL(MAX(Id), 0) FROM RoDaz.MVDQA50")).toInt();
    textos.clear();
    item->trigger();
    Processar();
    ASSERT_GT(roteiro.viagens, 0) << roteiro.janelas.join(QLatin1Char('|')).toStdString() << " " << vistos();
    EXPECT_TRUE(roteiro.poltronaMarcada);
    // The seat choice starts at the clerk's own agency.
    EXPECT_EQ(roteiro.origem, QStringLiteral("0011"));
    EXPECT_EQ(roteiro.embarque, QStringLiteral("0011"));

    // The windows and captions of the README's steps, in its words.
    for (const QString& janela : {QStringLiteral("Localizar agência"), QStringLiteral("Opções"),
                                  QStringLiteral("Venda de passagem contingência"),
                                  QStringLiteral("Escolha de passageiro"), QStringLiteral("Forma de pagamento")})
        EXPECT_TRUE(roteiro.janelas.contains(janela))
            << janela.toStdString() << ": " << roteiro.janelas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.legendas.mid(0, 1), QStringList{QStringLiteral("Venda normal")});
    for (const QString& legenda :
         {QStringLiteral("Parâmetros"), QStringLiteral("Horários"), QStringLiteral("Avançar >"),
          QStringLiteral("Destino"), QStringLiteral("Desembarque"), QStringLiteral("Data da viagem"),
          QStringLiteral("Confirmar"), QStringLiteral("Concluir"), QStringLiteral("Dinheiro")})
        EXPECT_TRUE(roteiro.legendas.contains(legenda))
            << legenda.toStdString() << ": " << roteiro.legendas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(roteiro.paginas, 1u);
    EXPECT_EQ(roteiro.passageiro, QStringLiteral("ANA PAULA SOUZA")) << roteiro.titular.toStdString();
    vigia.stop();
    ApplicationOnException = nullptr;
    EXPECT_EQ(erros, QStringList());
    ASSERT_EQ(textos.size(), 3) << vistos();
    EXPECT_EQ(textos[0], QStringLiteral("Escolha a agência que deseja fazer o atendimento do BPe em contingência."));
    EXPECT_EQ(textos[1], QStringLiteral("Deseja confirmar esta operação?"));
    EXPECT_TRUE(textos[2].startsWith(QStringLiteral(
        "Reserva de BPe gerada com sucesso!\r\rRepasse os dados para a agência:\rOrigem: 0011\r\nDestino: 0014\r\n")))
        << textos[2].toStdString();
    EXPECT_TRUE(textos[2].contains(QStringLiteral("Poltrona: 10\r\n")));
    EXPECT_TRUE(textos[2].endsWith(QStringLiteral("Os dados foram repassados para agência?")));
    EXPECT_TRUE(textos[2].contains(QStringLiteral("Série: 1 | Número: 501 | DV: "))) << textos[2].toStdString();
    EXPECT_TRUE(roteiro.concluida);

    // The ticket of the agency, its contingency item on a confirmed sale, and no seat still held.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CONCAT_WS('|', Poltrona, CodEmb, Desemb, Tipo, CodAgExt, Agencia, "
                                   "TRIM(Modelo), TRIM(Serie), Bilhete) FROM RoDaz.MVDQA50 WHERE Id > :Id"),
                    {{"Id", ultimoBilhete}}),
              QStringLiteral("10|0011|0014|4|0011|0011|CON0011PR|001|0000000501"));
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT CONCAT_WS('|', b.BPe_Id IS NULL, b.DataHoraContingencia IS NOT NULL, "
                             "v.Tipo, v.Confirmada, s.Codigo) FROM VendaItemBpe b JOIN Venda v ON v.Id = "
                             "b.Venda_Id JOIN Seccionamento s ON s.Id = v.Seccionamento_Id WHERE b.MVDQA50_Id > :Id"),
              {{"Id", ultimoBilhete}}),
        QStringLiteral("1|1|Confirmação|1|0011"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")), QStringLiteral("0"));
    delete janela.data();
}
