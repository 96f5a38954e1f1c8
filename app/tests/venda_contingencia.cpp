// The README's walk-through of a sale, on the demo database as scripts/run loads it and on the
// 1366x768 screen the README's user has: the first start's notice, the demo's clerk of Curitiba's
// bus station logging in with the first password the run script gives her, "Agência" › "BPe
// contingência" selling one seat of tomorrow's departure to Joinville for her agency, paid in
// cash, and the box with the data to pass on to the agency ending it; the ticket, its contingency
// sale item and the released seat hold stay behind. The clerk presses the buttons the README names
// by their captions, and every text the README quotes in a step is one that step showed, so the
// README and the screens cannot part.

#include "telas_apoio.h"

#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyHttpTestPeer.h"
#include "KyInputDlgForm.h"
#include "KyMessageBox.h"
#include "KyZFindDlg.h"
#include "Wizard.h"
#include "uBusca.h"
#include "uConfirmarPassagem.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"
#include "uMsgDadosDlg.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionFrame>

#include <map>

namespace {

using namespace kytelas;

QString semAtalho(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// The texts of a window shown cut: a caption narrower than its text (or clipped by the cell
// around it), a read-only edit narrower than the value it shows. Each as "name: text".
QStringList TextosCortados(const QWidget* janela)
{
    QStringList cortados;
    for (const QLabel* l : janela->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(janela) || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        int largura = l->contentsRect().width();
        if (const QWidget* pai = l->parentWidget())
            largura = std::min(largura, pai->width() - l->x());
        if (l->fontMetrics().horizontalAdvance(l->text()) > largura)
            cortados << l->objectName() + QStringLiteral(": ") + l->text();
    }
    for (const QLineEdit* e : janela->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(janela) || !e->isReadOnly() || e->displayText().isEmpty())
            continue;
        QStyleOptionFrame opcao;
        opcao.initFrom(e);
        opcao.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, e) : 0;
        const QRect area =
            e->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, e).marginsRemoved(e->textMargins());
        // QLineEdit keeps two pixels either side of its text.
        if (e->fontMetrics().horizontalAdvance(e->displayText()) > area.width() - 4)
            cortados << e->parentWidget()->objectName() + QStringLiteral(": ") + e->displayText();
    }
    return cortados;
}

// The README's numbered steps of the section that starts with Inicio, up to the next paragraph
// that is not a step: each step's quoted texts.
std::map<int, QStringList> PassosDoLeiaMe(const QString& Inicio)
{
    QFile arquivo(KyTestDb::sourceDir() + QStringLiteral("/README.md"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(arquivo.readAll());
    const qsizetype de = texto.indexOf(Inicio);
    if (de < 0)
        return {};
    std::map<int, QStringList> passos;
    int passo = 0;
    static const QRegularExpression numero(QStringLiteral("^(\\d+)\\. "));
    static const QRegularExpression citacao(QStringLiteral("\"([^\"]+)\""));
    QString corrente;
    const auto fechar = [&] {
        if (passo == 0)
            return;
        for (const QRegularExpressionMatch& m : citacao.globalMatch(corrente))
            passos[passo] << m.captured(1);
    };
    for (const QString& linha : texto.mid(de).split(QLatin1Char('\n')).mid(1)) {
        if (const QRegularExpressionMatch m = numero.match(linha); m.hasMatch()) {
            fechar();
            passo = m.captured(1).toInt();
            corrente = linha.mid(m.capturedLength());
        } else if (passo > 0 && linha.startsWith(QStringLiteral("   "))) {
            corrente += QLatin1Char(' ') + linha.trimmed();
        } else if (passo > 0 && !linha.trimmed().isEmpty()) {
            break;
        }
    }
    fechar();
    return passos;
}

// The double click the README names, on the seat's cell of the lookup's map.
bool marcarPoltrona(TFConsHorarioDlg* d, int poltrona)
{
    TFrameVizoPoltrona* fr = d->FrameVizoPoltrona;
    for (TKyDBGrid* g : {fr->grdVizo1, fr->grdVizo2})
        for (int r = 0; r < g->model()->rowCount(); ++r)
            for (int c = 0; c < g->model()->columnCount(); ++c)
                if (g->model()->index(r, c).data().toInt() == poltrona) {
                    fr->pgcVizo->setCurrentWidget(g == fr->grdVizo1 ? fr->tabVizo1 : fr->tabVizo2);
                    Processar();
                    const QModelIndex celula = g->model()->index(r, c);
                    g->scrollTo(celula);
                    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
                    Processar();
                    return true;
                }
    return false;
}

// The button of the window whose caption is Legenda (the shortcut's & aside).
QAbstractButton* botao(QWidget* w, const QString& Legenda)
{
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && semAtalho(b->text()) == Legenda)
            return b;
    return nullptr;
}

// What the clerk does in each window the sale opens, as the README tells it; what each step
// showed her, and what she found cut.
struct TRoteiro {
    int passo = 0;
    std::map<int, QStringList> vistos;
    QStringList janelas, faltam, cortados;
    QString origem, embarque;
    int viagens = -1;
    bool poltronaMarcada = false;
    size_t paginas = 0;
    QString passageiro, titular;
    bool concluida = false;

    void ver(const QString& texto) { vistos[passo] << semAtalho(texto); }
    // Presses the button of that caption, as she reads it on the screen.
    bool pressionar(QWidget* w, const QString& Legenda)
    {
        QAbstractButton* b = botao(w, Legenda);
        if (!b) {
            faltam << w->windowTitle() + QStringLiteral(" › ") + Legenda;
            return false;
        }
        ver(b->text());
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    void cortes(const QWidget* w)
    {
        for (const QString& c : TextosCortados(w))
            cortados << w->windowTitle() + QStringLiteral(" › ") + c;
    }
    // Typed into the edit, entered as Tab enters it (the old text selected).
    static void digitar(QWidget* editor, const QString& texto)
    {
        editor->setFocus(Qt::TabFocusReason);
        Processar();
        QTest::keyClicks(editor, texto);
    }

    void responder(QWidget* w)
    {
        janelas << w->windowTitle();
        // Her clicks and keys go to the window in front, as on her screen.
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            ADD_FAILURE() << "a janela não ficou ativa: " << w->windowTitle().toStdString();
        Processar();
        if (auto* texto = w->findChild<QLineEdit*>(QStringLiteral("edtText"))) {
            // Step 3: the search of the agency she works for, her own bus station.
            passo = 3;
            ver(w->windowTitle());
            texto->setText(QStringLiteral("RODOVIÁRIA DE CURITIBA"));
            QTest::keyClick(texto, Qt::Key_Return);
            Processar();
            if (auto* g = w->findChild<TKyDBGrid*>(QStringLiteral("grdResult")))
                for (int r = 0; r < g->model()->rowCount(); ++r)
                    for (int c = 0; c < g->model()->columnCount(); ++c)
                        if (g->model()->index(r, c).data().toString() == QStringLiteral("0011"))
                            g->setCurrentIndex(g->model()->index(r, c));
            pressionar(w, QStringLiteral("OK"));
        } else if (w->windowTitle() == QStringLiteral("Opções")) {
            ver(w->windowTitle());
            for (QRadioButton* r : w->findChildren<QRadioButton*>())
                if (r->isChecked())
                    ver(r->text());
            pressionar(w, QStringLiteral("OK"));
        } else if (auto* d = qobject_cast<TFConsHorarioDlg*>(w)) {
            // Step 4: to Joinville, tomorrow, seat 10 of the first departure listed.
            passo = 4;
            ver(d->Assistente->activePage()->title());
            origem = d->edtOrigem_Codigo->Text();
            embarque = d->edtEmbarque_Codigo->Text();
            for (TKyLabelled* c :
                 std::initializer_list<TKyLabelled*>{d->edtOrigem_Codigo, d->edtEmbarque_Codigo, d->edtDestino_Codigo,
                                                     d->edtDesembarque_Codigo, d->edtDataViagem})
                ver(c->LabelCaption());
            digitar(d->edtDestino_Codigo->Editor(), QStringLiteral("0014"));
            digitar(d->edtDesembarque_Codigo->Editor(), QStringLiteral("0014"));
            // The date as she types it: a click into the field, then its digits.
            QLineEdit* data = d->edtDataViagem->Editor();
            QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(4, data->height() / 2));
            Processar();
            QTest::keyClicks(data, QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy")));
            pressionar(w, QStringLiteral("Avançar >"));
            Processar();
            ver(d->Assistente->activePage()->title());
            viagens = d->cdsHorario->RecordCount();
            cortes(w);
            poltronaMarcada = marcarPoltrona(d, 10);
            pressionar(w, QStringLiteral("Confirmar"));
            Processar();
        } else if (auto* f = qobject_cast<TFConfirmarPassagem*>(w)) {
            // Step 5: the ticket's page, the passenger by CPF (the demo's client Ana Paula Souza);
            // step 6: "Concluir". The sale stays on its last page, finished, and she closes it.
            passo = 5;
            ver(w->windowTitle());
            paginas = f->PaginasPassagem().size();
            for (WizardPage* p : f->PaginasPassagem())
                ver(p->title());
            if (!f->cdsPassagem->IsEditing())
                f->cdsPassagem->Edit();
            f->cdsPassagem->FieldByName(QStringLiteral("Passageiro_CPF")).setText(QStringLiteral("846.205.173-80"));
            Processar();
            passageiro = f->cdsPassagem->FieldByName(QStringLiteral("Passageiro_Nome")).AsString();
            cortes(w);
            passo = 6;
            pressionar(w, QStringLiteral("Concluir"));
            Processar();
            concluida = f->OperacaoConcluida();
            f->Close();
        } else if (auto* escolha = qobject_cast<TFMsgDadosDlg*>(w)) {
            // Ana Paula has dependents: the holder, on the first line.
            ver(w->windowTitle());
            titular = escolha->Grid->model()->index(0, 1).data().toString();
            pressionar(w, QStringLiteral("OK"));
        } else if (w->windowTitle() == QLatin1String("Forma de pagamento")) {
            // Cash, as it comes.
            ver(w->windowTitle());
            if (auto* form = dynamic_cast<KyInputDlgForm*>(w); form && w->width() < form->TitleWidth())
                cortados << QStringLiteral("Forma de pagamento: the window's title");
            for (QRadioButton* r : w->findChildren<QRadioButton*>())
                if (r->isChecked())
                    ver(r->text());
            pressionar(w, QStringLiteral("OK"));
            // Step 7: what follows the payment.
            passo = 7;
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
    const std::map<int, QStringList> leiaMe =
        PassosDoLeiaMe(QStringLiteral("A ticket sold in BP-e contingency at Curitiba's bus station"));
    ASSERT_EQ(leiaMe.size(), 7u) << "the README's seven steps";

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
    TRoteiro roteiro;
    QStringList textos, erros;
    KyMessageResponder caixas([&](KyMessage& m) {
        (m.type == mtError ? erros : textos) << m.text;
        roteiro.ver(m.text);
        const TMsgDlgBtn resposta = m.buttons.contains(mbYes) ? mbYes : mbOK;
        roteiro.ver(MsgDlgButtonText(resposta));
        return resposta == mbYes ? mrYes : mrOk;
    });
    ApplicationOnException = [&](const Exception& e) { erros << e.message(); };
    const auto vistos = [&] { return (textos + erros).join(QLatin1Char('|')).toStdString(); };
    // Step 1: the first start's notice of the initial administrator it creates, then her login.
    roteiro.passo = 1;
    QPointer<TFPrincipal> janela =
        Entrar(QStringLiteral("CARLA"), QStringLiteral("Inicio9"), QStringLiteral("Carla2025"));
    ASSERT_NE(janela.data(), nullptr) << vistos();
    ASSERT_EQ(textos.size(), 1) << vistos();
    EXPECT_EQ(textos[0],
              QStringLiteral("ATENÇÃO Login inicial:\r\n\r\nUsuário : Admin\r\n\r\nDefina as permissões para "
                             "este usuário."));
    EXPECT_EQ(GetSession().GetAsString(QStringLiteral("Seccionamento_Codigo")), QStringLiteral("0011"));

    // Step 2: the menu item by its captions.
    roteiro.passo = 2;
    QAction* item = nullptr;
    for (QAction* topo : janela->menuBar()->actions())
        if (semAtalho(topo->text()) == QStringLiteral("Agência") && topo->menu())
            for (QAction* a : topo->menu()->actions())
                if (semAtalho(a->text()) == QStringLiteral("BPe contingência")) {
                    roteiro.ver(topo->text());
                    roteiro.ver(a->text());
                    item = a;
                }
    ASSERT_TRUE(item && item->isVisible() && item->isEnabled());
    EXPECT_EQ(item, janela->ItemMenu(QStringLiteral("mniBPeContingencia")));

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
    vigia.stop();
    ApplicationOnException = nullptr;
    EXPECT_EQ(roteiro.faltam, QStringList());
    ASSERT_GT(roteiro.viagens, 0) << roteiro.janelas.join(QLatin1Char('|')).toStdString() << " " << vistos();
    EXPECT_TRUE(roteiro.poltronaMarcada);
    // The seat choice starts at the clerk's own agency.
    EXPECT_EQ(roteiro.origem, QStringLiteral("0011"));
    EXPECT_EQ(roteiro.embarque, QStringLiteral("0011"));

    EXPECT_EQ(roteiro.paginas, 1u);
    EXPECT_EQ(roteiro.passageiro, QStringLiteral("ANA PAULA SOUZA")) << roteiro.titular.toStdString();
    EXPECT_EQ(erros, QStringList());
    ASSERT_EQ(textos.size(), 3) << vistos();
    EXPECT_EQ(textos[0], QStringLiteral("Escolha a agência que deseja fazer o atendimento do BPe em contingência."));
    EXPECT_EQ(textos[1], QStringLiteral("Deseja confirmar esta operação?"));
    EXPECT_TRUE(textos[2].startsWith(QStringLiteral(
        "Reserva de BPe gerada com sucesso!\r\rRepasse os dados para a agência:\rOrigem: 0011\r\nDestino: 0014\r\n")))
        << textos[2].toStdString();
    EXPECT_TRUE(textos[2].contains(QStringLiteral("Poltrona: 10\r\n")));
    EXPECT_TRUE(textos[2].contains(QStringLiteral("Série: 1 | Número: 501 | DV: "))) << textos[2].toStdString();
    EXPECT_TRUE(roteiro.concluida);
    // Nothing on the way shown cut on the README's screen.
    EXPECT_EQ(roteiro.cortados, QStringList());

    // Each text the README quotes in a step is a caption, a title or part of a box that step showed.
    for (const auto& [passo, citados] : leiaMe) {
        const QStringList& visto = roteiro.vistos[passo];
        for (const QString& citado : citados) {
            const bool achado = std::any_of(visto.begin(), visto.end(),
                                            [&](const QString& v) { return v == citado || v.contains(citado); });
            EXPECT_TRUE(achado) << "step " << passo << " of the README quotes \"" << citado.toStdString()
                                << "\"; the screens showed: " << visto.join(QStringLiteral(" | ")).toStdString();
        }
    }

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

// The person search the sale opens ("Localizar pessoa", from the passenger's CPF): on the README's
// screen it shows the name beside the codes, whole, inside a window that fits the screen.
TEST(VendaDemo, ALocalizacaoDePessoaMostraONomeInteiroNumaJanelaQueCabeNaTela)
{
    ProgramaDemo programa;
    DmPrograma();
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(tela.width(), 1366);
    bool visto = false;
    whenModal([&](QWidget* w) {
        visto = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Localizar pessoa"));
        EXPECT_LE(w->frameGeometry().width(), tela.width());
        auto* texto = w->findChild<QLineEdit*>(QStringLiteral("edtText"));
        auto* g = w->findChild<TKyDBGrid*>(QStringLiteral("grdResult"));
        ASSERT_TRUE(texto && g);
        texto->setText(QStringLiteral("ANA PAULA"));
        QTest::keyClick(texto, Qt::Key_Return);
        Processar();
        EXPECT_GT(g->model()->rowCount(), 0);
        int nome = -1;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Nome"))
                nome = c;
        ASSERT_GE(nome, 0);
        QHeaderView* cab = g->horizontalHeader();
        EXPECT_LE(cab->sectionViewportPosition(nome) + cab->sectionSize(nome), g->viewport()->width())
            << "Nome ends past the grid's right edge";
        if (auto* d = qobject_cast<QDialog*>(w))
            closeIfOpen(*d);
    });
    TPessoa p;
    GetBusca().Pessoa(p, false);
    EXPECT_TRUE(visto);
}
