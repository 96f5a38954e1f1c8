// The confirmation screen offscreen with scripted answers: the parameters page's handlers and its
// refusal, the pages of the marked seats, the way back that releases them, the contingency opener
// whose cancelled lookup shows nothing, the countdown past midnight and stopped on cancel, and the
// close that offers the open sale again.

#include "telaconfirmacao_apoio.h"

#include "KyMessages.h"

namespace telaConfirmacao {
namespace fluxo {

using kyforms::Erro;
using kyforms::Mensagens;

// A lookup answer has to be scripted with escolherPoltronas before selectNextPage is called,
// because the lookup runs as a modal window inside that call and control comes back to the test
// after it closes.
class FluxoTest : public TelaConfirmacaoTest {
protected:
    // Counts the whole table without a filter, so the expected 3 and 0 rely on it holding no other
    // rows when the test starts.
    int holds() { return numero(QStringLiteral("SELECT COUNT(*) FROM RoDaz.MVDQA90")); }

    // Joins the boarding fee, insurance and additional lists, in that order, as the text followed
    // by + when enabled or - when disabled. "Sim- Sim+ Sim-" therefore reads as three times yes,
    // with the insurance alone open to change.
    static QString estadoListas(TFConfirmarPassagem* f)
    {
        QStringList r;
        for (TKyComboBox* c : {f->cbxTemTaxaEmbarque, f->cbxTemSeguro, f->cbxTemAdicional})
            r << c->Text() + (c->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
        return r.join(QLatin1Char(' '));
    }

    // The user picks a ticket type.
    static void escolherTipo(TFConfirmarPassagem* f, const QString& tipo)
    {
        const int i = f->cbxTipoBilhete->Items().indexOf(tipo);
        ASSERT_GE(i, 0) << tipo.toStdString();
        f->cbxTipoBilhete->setItemIndex(i);
        // Qt emits activated when a user picks an entry, not when the index is set from code, so
        // it is raised by hand to run what the screen has connected to it.
        emit f->cbxTipoBilhete->ComboBox()->activated(i);
        Processar();
    }
};

TEST_F(FluxoTest, ParametrosReescrevemOModeloLimpamOAgenteDeTurismoEAjustamAsListas)
{
    // Agency 0008 is needed further down, where the agency field is switched to it. Its Tipo is
    // what sets it apart there from agency 0001.
    exec({QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                         " (8, '0008', 'Serra Turismo', 'Agência de Turismo', 1)")});
    auto* f = abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Confirmar passagens"));
    EXPECT_EQ(f->edtAgencia_Codigo->Text(), QStringLiteral("0001"));
    EXPECT_EQ(f->edtAgente_CodigoZVD->Text(), QStringLiteral("Z31"));
    EXPECT_FALSE(f->lblTempoSemaforo->isVisible());
    EXPECT_EQ(f->lblTempoSemaforo->text(), QStringLiteral("Tempo para finalizar atendimento: 15:00:00"));
    EXPECT_EQ(f->cbxTemTaxaEmbarque->LabelCaption(), QStringLiteral("Tem taxa emb.?"));
    EXPECT_EQ(f->cbxTemSeguro->LabelCaption(), QStringLiteral("Tem seguro?"));
    EXPECT_EQ(f->cbxTemAdicional->LabelCaption(), QStringLiteral("Tem adicional?"));

    preencher(f, 120);
    EXPECT_EQ(f->edtEmpresa_Nome->Text(), QStringLiteral("Teste"));
    EXPECT_EQ(f->cbxTipoBilhete->Items(),
              (QStringList{"Normal", "Idoso parcial", "Jovem", "Militar", "Estudante parcial"}));
    EXPECT_TRUE(f->cbxTipoBilhete->isEnabled());
    EXPECT_EQ(estadoListas(f), QStringLiteral("Sim- Sim+ Sim-"));

    // The ticket type decides the three lists.
    struct Caso {
        const char* tipo;
        const char* listas;
    } casos[] = {
        {"Militar", "Não- Não- Não-"},       {"Jovem", "Sim- Sim- Sim-"},  {"Estudante parcial", "Sim- Sim- Sim-"},
        {"Idoso parcial", "Não- Não- Não-"}, {"Normal", "Sim- Sim+ Sim-"},
    };
    // Normal was the type before the loop and comes last in it, so the lists are also checked on
    // their way back from the fixed values of the other types.
    for (const Caso& c : casos) {
        escolherTipo(f, QString::fromUtf8(c.tipo));
        EXPECT_EQ(estadoListas(f), QString::fromUtf8(c.listas)) << c.tipo;
    }
    // Where the boarding fee may be waived its list is offered.
    exec({QStringLiteral("UPDATE Parametro SET Valor = 'S' WHERE Nome IN ('IsentarCobrancaDaTaxaEmbarque',"
                         " 'IdosoParcialCobrarTaxas')")});
    // The screen was opened before these parameters changed, and the type is picked again because
    // the lists are worked out at that moment. Partial elderly goes from "Não- Não- Não-" to "Sim-
    // Sim- Sim-".
    escolherTipo(f, QStringLiteral("Idoso parcial"));
    EXPECT_EQ(estadoListas(f), QStringLiteral("Sim- Sim- Sim-")) << "partial elderly pays the fees";
    escolherTipo(f, QStringLiteral("Normal"));
    // Compared with the earlier "Sim- Sim+ Sim-", the waiver changes one sign: the boarding fee
    // list becomes editable.
    EXPECT_EQ(estadoListas(f), QStringLiteral("Sim+ Sim+ Sim-"));

    // The connection model is stored without its accent and takes none of the three.
    f->edtModelo->setText(QStringLiteral("CONEXÃO"));
    // The text is set from code, so Validate is called to run the field's own handling; the
    // rewritten model is read back after it.
    f->edtModelo->Validate();
    EXPECT_EQ(f->edtModelo->Text(), QStringLiteral("CONEXAO"));
    EXPECT_EQ(estadoListas(f), QStringLiteral("Não- Não- Não-"));

    // A tourism agency sells without the operator's agent.
    f->edtAgencia_Codigo->setText(QStringLiteral("0008"));
    f->edtAgencia_Codigo->Validate();
    EXPECT_EQ(f->edtAgencia_Nome->Text(), QStringLiteral("Serra Turismo"));
    EXPECT_EQ(f->edtAgente_CodigoZVD->Text(), QString());
    EXPECT_TRUE(f->edtAgente_CodigoZVD->ReadOnly());
    f->edtAgencia_Codigo->setText(QStringLiteral("0001"));
    f->edtAgencia_Codigo->Validate();
    // Returning to an ordinary agency has to undo the lock. The agent's code itself is not checked
    // again here.
    EXPECT_FALSE(f->edtAgente_CodigoZVD->ReadOnly());

    // A form of elderly tickets offers that type alone.
    exec({QStringLiteral("UPDATE ProdutoImpresso SET SubTipo = 'Idoso'")});
    // Filling in the four fields again replaces the CONEXAO model with M1 and makes the screen
    // look up the form with its new subtype.
    preencher(f, 120);
    EXPECT_EQ(f->cbxTipoBilhete->Items(), QStringList{QStringLiteral("Idoso gratuito")});
    EXPECT_FALSE(f->cbxTipoBilhete->isEnabled());
    EXPECT_EQ(estadoListas(f), QStringLiteral("Não- Não- Não-"));
}

TEST_F(FluxoTest, UmaRecusaDosParametrosFicaNaPaginaSemAbrirAConsulta)
{
    // Agency 0001 stands second in the list, so the refusal also shows that entries after the
    // first comma are honoured.
    exec({QStringLiteral("UPDATE Parametro SET Valor = '0003,0001' WHERE Nome = 'SeccNaoConfPassagem'")});
    auto* f = abrir();
    preencher(f, 120);
    // No answer for the lookup is scripted: were it opened, the test would not end.
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Seccionamento não autorizado para confirmar passagem."));
    Processar();
    // The refusal leaves as an exception from the page change, so the wizard must still be on the
    // page it started from, with no countdown begun.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_FALSE(f->lblTempoSemaforo->isVisible());
}

TEST_F(FluxoTest, TresPoltronasDaoTresPaginasEConcluirSoNaUltima)
{
    // Yes is the standing answer to message boxes. The empty caixas.textos checked after the
    // lookup shows that marking the seats raised none.
    Mensagens caixas(mrYes);
    auto* f = abrir();
    preencher(f, 120);
    escolherPoltronas(f, {1, 2, 3});
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt)
        << caixas.textos.join(QLatin1Char('|')).toStdString() << caixas.erros.join(QLatin1Char('|')).toStdString();
    Processar();
    EXPECT_EQ(caixas.textos, QStringList());
    EXPECT_EQ(vista.origem, QStringLiteral("0001"));
    EXPECT_EQ(vista.embarque, QStringLiteral("0001"));
    EXPECT_FALSE(vista.agenciaHabilitada);
    // From 120 to 200 there are 81 numbers, so the cap of ten decides. The six numbers in stock,
    // 120 to 125, do not lower it.
    EXPECT_EQ(vista.maximo, 10) << "numbers 120 to 200 left, at most ten";

    // This is a reference to the screen's own vector, not a copy. It changes when the pages are
    // dropped, so paginas[2] may be used until the way back is accepted and not after.
    const std::vector<WizardPage*>& paginas = f->PaginasPassagem();
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    EXPECT_EQ(paginas[0], f->pagPassagem);
    QStringList titulos, subtitulos;
    for (WizardPage* p : paginas) {
        titulos << p->title();
        subtitulos << p->subtitle();
    }
    EXPECT_EQ(titulos, (QStringList{"Poltrona 01", "Poltrona 02", "Poltrona 03"}));
    EXPECT_EQ(subtitulos, (QStringList{"Confira os dados da passagem e clique em Avançar.",
                                       "Confira os dados da passagem e clique em Avançar.",
                                       "Confira os dados da passagem e clique em Concluir."}));
    using K = WizardButtonKind;
    // Gives one letter for each enabled button and a dash for each disabled one, in the order
    // Back, Next, Finish. The first two seats give "BN-" and the third "B-F", so the sale cannot
    // be finished before the last seat is reached.
    const auto botoes = [&] {
        return QString::fromLatin1("%1%2%3")
            .arg(f->Assistente->button(K::Back)->isEnabled() ? 'B' : '-')
            .arg(f->Assistente->button(K::Next)->isEnabled() ? 'N' : '-')
            .arg(f->Assistente->button(K::Finish)->isEnabled() ? 'F' : '-');
    };
    EXPECT_EQ(botoes(), QStringLiteral("BN-"));
    EXPECT_EQ(f->cdsPassagem->RecordCount(), 3);
    EXPECT_EQ(f->edtPoltrona->Text(), QStringLiteral("01"));
    EXPECT_EQ(f->lblTeclas->text(), QStringLiteral("F2 - Dependentes  |  F3 - Motivo da viagem"));
    EXPECT_EQ(f->lblTarifaPromocional->text(), QStringLiteral("Bilhete com tarifa promocional"));
    EXPECT_TRUE(f->lblTempoSemaforo->isVisible());
    EXPECT_TRUE(f->TimerSemaforo->isActive());
    // One row is held for each marked seat, and the same count must fall to zero once the
    // operation is cancelled.
    EXPECT_EQ(holds(), 3);

    // The ticket panel goes with the page and shows its line.
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->Assistente->activePage(), paginas[1]);
    // One panel serves the three pages by being moved to the active one, so its parent tells which
    // page it is on.
    EXPECT_EQ(f->pnlPassagem->parentWidget(), paginas[1]);
    // Form numbers follow the page order from the initial 120: the second seat takes 121 and the
    // third 122.
    EXPECT_EQ(f->cdsPassagem->FieldByName(QStringLiteral("Bilhete_Numero")).AsInteger(), 121);
    EXPECT_EQ(botoes(), QStringLiteral("BN-"));
    ASSERT_TRUE(f->Assistente->selectNextPage());
    EXPECT_EQ(f->cdsPassagem->FieldByName(QStringLiteral("Bilhete_Numero")).AsInteger(), 122);
    EXPECT_EQ(botoes(), QStringLiteral("B-F"));

    // Back to the parameters asks; No stays, Yes releases the seats and drops the pages.
    caixas.respostas = {mrNo};
    // A declined question stops the page change by an abort, which Erro reports as "(abort)"; an
    // accepted one gives nullopt.
    EXPECT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagMestre); }), QStringLiteral("(abort)"));
    EXPECT_EQ(f->Assistente->activePage(), paginas[2]);
    caixas.respostas = {mrYes};
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagMestre); }), std::nullopt);
    Processar();
    // The question appears twice because the list was not cleared between the No and the Yes.
    EXPECT_EQ(caixas.textos, (QStringList{"Deseja cancelar esta operação?", "Deseja cancelar esta operação?"}));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_TRUE(f->PaginasPassagem().empty());
    // The two pages left are the parameters page and pagPassagem, which stays in the wizard
    // although PaginasPassagem is now empty.
    EXPECT_EQ(f->Assistente->pageCount(), 2);
    EXPECT_EQ(holds(), 0);
    EXPECT_FALSE(f->TimerSemaforo->isActive());
    EXPECT_FALSE(f->lblTempoSemaforo->isVisible());
}

TEST_F(FluxoTest, ContingenciaComAConsultaCanceladaNaoMostraNada)
{
    Mensagens caixas;
    bool consulta = false;
    QString titulo;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<TFConsHorarioDlg*>(w);
        ASSERT_NE(d, nullptr);
        consulta = true;
        // The title is read while the lookup is up, through the window that owns it, because the
        // confirmation screen no longer exists once the opener returns.
        titulo = qobject_cast<QWidget*>(d->parent()) ? d->parentWidget()->window()->windowTitle() : QString();
        d->Assistente->button(WizardButtonKind::Cancel)->click();
        Processar();
        // Closes the lookup if the Cancel button left it open; otherwise its modal loop would keep
        // the opener from returning.
        if (d->isVisible())
            d->done(mrCancel);
    });
    AbrirConfirmarPassagem(ctBPeContingencia, ctNormal, 0, QStringLiteral("0002"), TConsultaDeHorario());
    Processar();
    EXPECT_TRUE(consulta);
    EXPECT_EQ(titulo, QStringLiteral("Venda de passagem contingência"));
    EXPECT_EQ(caixas.textos, QStringList());
    EXPECT_EQ(caixas.erros, QStringList());
    bool restou = false;
    // The opener hands back no pointer, so the screen is searched for among the top-level widgets.
    // Hidden windows are listed there too, so a screen that was merely hidden would be found.
    for (QWidget* w : QApplication::topLevelWidgets())
        restou = restou || qobject_cast<TFConfirmarPassagem*>(w);
    EXPECT_FALSE(restou) << "the screen is freed";
}

TEST_F(FluxoTest, ContagemPassaDaMeiaNoiteEParaAoCancelar)
{
    Mensagens caixas(mrYes);
    auto* f = abrir();
    TDateTime agora = TDateTime::fromDateTime(2031, 3, 9, 23, 50);
    // The lambda captures agora by reference, so assigning a new value to it moves the screen's
    // clock without waiting.
    f->Relogio = [&agora] { return agora; };
    preencher(f, 120);
    escolherPoltronas(f, {4});
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    // Fifteen minutes from 23:50 on the 9th end at 00:05 on the 10th, so the limit has to carry
    // its date: the time alone would look already past.
    EXPECT_EQ(f->HoraSemaforoFinal(), TDateTime::fromDateTime(2031, 3, 10, 0, 5));
    ASSERT_TRUE(f->TimerSemaforo->isActive());

    agora = TDateTime::fromDateTime(2031, 3, 10, 0, 4, 59);
    // The handler is called directly instead of waiting for the timer. At 00:04:59 one second is
    // left, so the label shows 00:00:01 and no warning appears yet.
    f->TimerSemaforoTimer();
    EXPECT_EQ(f->lblTempoSemaforo->text(), QStringLiteral("Tempo para finalizar atendimento: 00:00:01"));
    EXPECT_EQ(caixas.textos, QStringList());
    agora = TDateTime::fromDateTime(2031, 3, 10, 0, 5, 1);
    f->TimerSemaforoTimer();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral(
                                 "O seu tempo de atendimento chegou ao fim!\rA partir desse momento a poltrona "
                                 "está liberada para outra venda.\r\rFinalize seu atendimento para garantir sua "
                                 "poltrona.")});
    EXPECT_FALSE(f->TimerSemaforo->isActive()) << "it warns once";

    // Marked again and cancelled: the countdown stops with the operation.
    caixas.textos.clear();
    // The standing Yes given to caixas accepts the cancellation question, which frees seat 4 to be
    // marked again.
    ASSERT_EQ(Erro([&] { f->Assistente->setActivePage(f->pagMestre); }), std::nullopt);
    escolherPoltronas(f, {4});
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt)
        << caixas.textos.join(QLatin1Char('|')).toStdString() << caixas.erros.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(f->TimerSemaforo->isActive());
    // Cancels without a page change, so stopping the timer, hiding the label and releasing the
    // seat are checked as the work of this call itself.
    f->CancelarAtendimento();
    EXPECT_FALSE(f->TimerSemaforo->isActive());
    EXPECT_FALSE(f->lblTempoSemaforo->isVisible());
    EXPECT_EQ(holds(), 0);
}

TEST_F(FluxoTest, FecharComVendaAbertaOfereceAVendaEmAmbosOsTipos)
{
    exec({QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, Seccionamento_Id, Pessoa_Id_Vendedor,"
                         " Usuarios_Id) VALUES (800, 'Confirmação', 0, CURRENT_DATE, 1, 31, 57)")});
    // Reads the flag from the database at each call, so it shows what was stored and not what the
    // screen holds.
    const auto confirmada = [this] { return numero(QStringLiteral("SELECT Confirmada FROM Venda WHERE Id = 800")); };
    for (TConfirmarTipo tipo : {ctConfirmacao, ctBPeContingencia}) {
        SCOPED_TRACE(int(tipo));
        // The first pass leaves the sale paid, so it is reopened here for the second type to start
        // from the same state.
        exec({QStringLiteral("UPDATE Venda SET Confirmada = 0 WHERE Id = 800")});
        Mensagens caixas;
        // A closed screen may be freed or just hidden. QPointer becomes null in the first case,
        // which lets the checks below accept either.
        QPointer<TFConfirmarPassagem> f = abrir(tipo);
        // Yes: go on confirming, the screen stays.
        caixas.respostas = {mrYes};
        f->close();
        Processar();
        ASSERT_FALSE(f.isNull());
        EXPECT_TRUE(f->isVisible());
        // No: the payment; cancelled there, the sale stays open, the screen says so and closes.
        caixas.textos.clear();
        caixas.respostas = {mrNo};
        {
            // The payment window opens inside close, so its script must exist before that call;
            // the inner block ends it, and its timer, before the next script. The -1 cancels the
            // window.
            RespostaPagamento pagamento({-1});
            f->close();
            Processar();
            // One window means that the cancelled payment was not offered a second time.
            EXPECT_EQ(pagamento.janelas(), 1);
        }
        EXPECT_TRUE(f.isNull() || !f->isVisible());
        EXPECT_EQ(confirmada(), 0);
        EXPECT_EQ(caixas.textos, (QStringList{"Deseja continuar confirmando?",
                                              "Não foi possível concluir a operação!\rPor favor, tente novamente."}));
        // Next time it is paid in cash.
        f = abrir(tipo);
        caixas.textos.clear();
        caixas.respostas = {mrNo};
        {
            // Index 0 picks the first payment option. Confirmada must then go from 0 to 1 in the
            // database.
            RespostaPagamento pagamento({0});
            f->close();
            Processar();
        }
        EXPECT_TRUE(f.isNull() || !f->isVisible());
        EXPECT_EQ(confirmada(), 1);
        EXPECT_EQ(caixas.textos, (QStringList{"Deseja continuar confirmando?", "Operação concluída com sucesso."}));
        // With no open sale closing asks nothing.
        f = abrir(tipo);
        caixas.textos.clear();
        // This step depends on the payment just made: sale 800 is now confirmed, so closing has
        // nothing left to offer.
        f->close();
        Processar();
        EXPECT_TRUE(f.isNull() || !f->isVisible());
        EXPECT_EQ(caixas.textos, QStringList());
    }
}

} // namespace fluxo
} // namespace telaConfirmacao
