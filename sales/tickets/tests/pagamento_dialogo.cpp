// The card-payment dialog run by its entry point offscreen, against the loopback anti-fraud peer and
// the card-terminal simulator: no dialog without the analysis or for an exempt client; an approved
// analysis saving the holder into the registry and handing over; a refusal repeated without a new
// request and the card cleared on closing; error replies and a failed request leaving the dialog
// open, a server error handing over; another holder past the negative list, a legal person's CNPJ
// and commercial address; the address chooser and a new address.

#include "pagamento_dialogo_apoio.h"

#include "KyFormTest.h"
#include "uEnderecoOpcionalAntifraude.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>

namespace pagamentoTeste {
namespace {

using kyforms::Erro;

QString operacao(int Alp_Id)
{
    return QStringLiteral("Televenda;Confirmação;") + QString::number(Alp_Id);
}

// Two ways past the analysis are tried: the parameter at N with an ordinary client, and at S with
// a client whose IgnorarAntifraude is 1. Both must still run the card program and return true.
TEST_F(DialogoPagamentoTest, WithoutTheAnalysisOrForAnExemptClientTheCardProgramRunsWithoutTheDialog)
{
    exec({QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, IgnorarAntifraude) VALUES (61, 'Fisica', 'ISENTO', 1)")});
    bool mostrou = false;
    QTimer vigia;
    // A modal dialog would block the call below for good, so the timer looks for one every 20 ms,
    // notes it and closes it. An unwanted dialog then fails the test instead of hanging it.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<TFValidarPagamentoTelevenda*>(QApplication::activeModalWidget())) {
            mostrou = true;
            d->done(-1);
        }
    });
    vigia.start(20);
    const struct {
        const char* parametro;
        int cliente;
    } casos[] = {{"N", Cliente}, {"S", 61}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parametro);
        exec({QStringLiteral("UPDATE Parametro SET Valor = '%1' WHERE Nome = 'AntifraudeTelevenda'")
                  .arg(QLatin1String(c.parametro))});
        const int id = alp("Televenda");
        const qsizetype antes = chamadas().size();
        EXPECT_TRUE(ExecutarValidacaoPagamento(id, c.cliente));
        ASSERT_EQ(chamadas().size(), antes + 1);
        EXPECT_EQ(chamadas().last().last(), operacao(id));
        // Skipping the analysis also means no attempt row, so AlpTransacao shows only payments
        // that were really submitted for analysis.
        EXPECT_TRUE(tentativas(id).isEmpty());
    }
    EXPECT_FALSE(mostrou);
    EXPECT_TRUE(peer->requests().isEmpty());

    // A missing parameter is an error and is not taken as N; otherwise a lost row would silently
    // switch the analysis off.
    exec({QStringLiteral("DELETE FROM Parametro WHERE Nome = 'AntifraudeTelevenda'")});
    EXPECT_EQ(Erro([&] { ExecutarValidacaoPagamento(alp("Televenda"), Cliente); }),
              QStringLiteral("Parametro não configurado: AntifraudeTelevenda"));
}

// Edits are left pending in several datasets, then one conclusion must send them to the service,
// save them and hand over. The request body and the registry are both checked, so they cannot
// drift apart.
TEST_F(DialogoPagamentoTest, AnApprovedAnalysisSavesTheHolderIntoTheRegistryHandsOverAndCloses)
{
    kyforms::Mensagens caixas;
    const int id = alp("Televenda");
    const bool tef = executar(id, [&](TFValidarPagamentoTelevenda* d) {
        digitar(d);
        d->dsMestre->Edit();
        d->dsMestre->FieldByName("Celular").setAsString(QStringLiteral("41988776655"));
        // Typed, and Enter pressed without leaving the edit.
        d->edtNomeTitular->setFocus();
        // Setting the inner editor's text while it keeps the focus leaves the field without the
        // new name, as no exit event has run. The conclusion has to commit the edit itself, or the
        // request and the registry would keep the old name.
        d->edtNomeTitular->Editor()->setText(QStringLiteral("ANA PAULA SOUZA LIMA"));
        d->dsEndRes->Edit();
        d->dsEndRes->FieldByName("Logradouro_Nome").setAsString(QStringLiteral("RUA MARECHAL DEODORO"));
        EXPECT_FALSE(concluir(d));
    });
    EXPECT_TRUE(tef);
    ASSERT_EQ(chamadas().size(), 1);
    EXPECT_EQ(chamadas().first().last(), operacao(id));
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM AlpAcertoTEF WHERE ALP_Id = ") + QString::number(id)), 1);
    EXPECT_EQ(tentativas(id), QStringList{QStringLiteral("APA|Aprovado|411111******1111")});
    ASSERT_EQ(peer->requests().size(), 1);
    const QByteArray corpo = peer->requests().first().body;
    // Each fragment is matched as contiguous bytes, so the order of the keys and the lack of
    // blanks between them count too. The brand goes as a number, and the document keeps its
    // punctuation.
    for (const char* parte :
         {R"("autorizadora":1,"codigo_seguranca":"737","data_expiracao":"122030","numero":"4111111111111111")",
          R"("tipo_pessoa":"Fisica","nome":"ANA PAULA SOUZA LIMA","data_nascimento":"07/03/1980",)"
          R"("documento":"529.982.247-25","telefone":{"numero":"41988776655"})",
          R"("endereco":{"CEP":"80010000","UF":"PR","bairro":"CENTRO","cidade":"Curitiba",)"
          R"("logradouro":"RUA MARECHAL DEODORO","numero":"100","pais":"Brasil"})"})
        EXPECT_TRUE(corpo.contains(parte)) << parte << "\n" << corpo.toStdString();
    // The mobile edited as Celular lands in Telefone3, while Telefone1 keeps its earlier number.
    EXPECT_EQ(texto(QStringLiteral("SELECT CONCAT_WS('|', Nome, Telefone1, Telefone3) FROM Pessoa WHERE Id = 60")),
              QStringLiteral("ANA PAULA SOUZA LIMA|4133334444|41988776655"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Logradouro FROM PessoaEndereco WHERE Id = 601")),
              QStringLiteral("RUA MARECHAL DEODORO"));
    // Saving the address must also leave its new value in the history, under the address's own key
    // 601 and not the client's 60.
    EXPECT_EQ(numero(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'PessoaEndereco'"
                                    " AND Chave = '601' AND Valor = 'RUA MARECHAL DEODORO'")),
              1);
    // An approval is silent: neither a message nor an error box may appear on the way to the
    // hand-over.
    EXPECT_TRUE(caixas.textos.isEmpty()) << caixas.textos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(caixas.erros.isEmpty()) << caixas.erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogoPagamentoTest, ARefusalIsRepeatedWithoutARequestAndClosingClearsTheCard)
{
    responder(R"({"status": "RPA", "mensagem": "recusado"})");
    kyforms::Mensagens caixas;
    const int id = alp("Televenda");
    const bool tef = executar(id, [&](TFValidarPagamentoTelevenda* d) {
        digitar(d);
        EXPECT_TRUE(concluir(d));
        // With the same card and holder the earlier refusal is shown again from memory: two equal
        // boxes, but the peer still counts one request.
        EXPECT_TRUE(concluir(d)) << "nothing changed: the refusal again";
        EXPECT_EQ(peer->requests().size(), 1);
        EXPECT_EQ(caixas.textos, QStringList(2, analiseAntifraude::SProblemaPagamento));
        // Another card is another analysis; its texts made at run time, as typing makes them.
        digitar(d, QString::number(5555555555554444LL), QString::number(123), QString::number(112031));
        // A changed card makes the remembered refusal void, so a second request goes out.
        EXPECT_TRUE(concluir(d));
        EXPECT_EQ(peer->requests().size(), 2);

        // The editors' own copies as the closing finds them (the focus away from them first),
        // held here so their buffers stay to be looked at.
        d->edtAutorizadora->setFocus();
        kyforms::Processar();
        // Copying a QString shares its buffer, so these copies see the editors' own characters.
        // Merely setting an empty text would detach the editor and leave the digits here; the
        // check below passes only if the characters were overwritten in place.
        QStringList copias;
        for (TKyDBEdit* e : {d->edtNumCartao, d->edtCVV, d->edtDataVencimento})
            copias << e->Editor()->text() << e->Editor()->displayText();
        d->close();
        kyforms::Processar();
        EXPECT_FALSE(d->isVisible());
        for (TKyDBEdit* e : {d->edtNumCartao, d->edtCVV, d->edtDataVencimento}) {
            EXPECT_TRUE(e->Editor()->text().isEmpty()) << e->objectName().toStdString();
            // The undo history would hold the typed card even after the text is empty, so it has
            // to be gone as well.
            EXPECT_FALSE(e->Editor()->isUndoAvailable()) << e->objectName().toStdString();
        }
        for (const QString& c : copias)
            EXPECT_FALSE(c.contains(QRegularExpression(QStringLiteral("[0-9]")))) << c.toStdString();
        for (const char* c : {"Autorizadora", "NumCartao", "CVV", "DataVencimento"})
            EXPECT_TRUE(d->cdsCartao->FieldByName(c).IsNull()) << c;
    });
    EXPECT_FALSE(tef);
    EXPECT_TRUE(chamadas().isEmpty());
    // Three conclusions leave two rows, one for each card, because the repeated refusal records no
    // attempt.
    EXPECT_EQ(tentativas(id), (QStringList{QStringLiteral("RPA|recusado|411111******1111"),
                                           QStringLiteral("RPA|recusado|555555******4444")}));
}

TEST_F(DialogoPagamentoTest, ErrorRepliesAndAFailedRequestKeepTheDialogOpenAServerErrorHandsOver)
{
    // Listening on port 0 lets the system pick a free port; closing the server then leaves a port
    // where a connection is refused, which makes the failed request quick and repeatable.
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost, 0));
    const quint16 porta = fechado.serverPort();
    fechado.close();
    kyforms::Mensagens caixas;
    const int id = alp("Televenda");
    const bool tef = executar(id, [&](TFValidarPagamentoTelevenda* d) {
        digitar(d);
        // A 400 reply shows each entry of "erros" in a box of its own, in order, and the dialog
        // stays open so the data can be corrected.
        responder(R"({"erros": {"a": "Cartão recusado.", "b": "CEP não confere."}})", 400, "Bad Request");
        EXPECT_TRUE(concluir(d));
        EXPECT_EQ(caixas.textos, (QStringList{QStringLiteral("Cartão recusado."), QStringLiteral("CEP não confere.")}));

        // No reply at all differs from an error reply: it comes as one error box, and the dialog
        // stays open without a hand-over.
        configurar(QStringLiteral("https://127.0.0.1:%1/v1/analise").arg(porta));
        EXPECT_TRUE(concluir(d));
        ASSERT_EQ(caixas.erros.size(), 1);
        EXPECT_TRUE(caixas.erros.first().startsWith(QStringLiteral("Falha na comunicação com o serviço antifraude")))
            << caixas.erros.first().toStdString();

        configurar(peer->baseUrl() + QStringLiteral("/v1/analise"));
        // A 503 carries the same kind of body as the 400 above, but its status decides: the
        // message is shown and the payment still goes on to the card program.
        responder(R"({"erros": {"a": "Serviço fora do ar."}})", 503, "Service Unavailable");
        EXPECT_FALSE(concluir(d));
    });
    EXPECT_TRUE(tef);
    ASSERT_EQ(chamadas().size(), 1);
    ASSERT_FALSE(caixas.textos.isEmpty());
    EXPECT_EQ(caixas.textos.last(), QStringLiteral("Serviço fora do ar."));
    // Each of the three tries adds a row, since no refusal was there to repeat. Status and message
    // stay empty strings, not NULL, which tentativas would print as "null".
    EXPECT_EQ(tentativas(id), QStringList(3, QStringLiteral("||411111******1111")));
}

TEST_F(DialogoPagamentoTest, AnotherHolderPassesTheNegativeListAndALegalPersonSendsItsCNPJAndBusinessAddress)
{
    kyforms::AjustesBuscaTemporarios buscas;
    kyforms::Mensagens caixas;
    const int id = alp("Televenda");
    const bool tef = executar(id, [&](TFValidarPagamentoTelevenda* d) {
        // The click opens the question, and after a yes the search, before it returns. That is why
        // the answers and the search choice are set before each call.
        auto desmarcar = [d] {
            d->chkClienteTitular->click();
            kyforms::Processar();
        };
        caixas.respostas = {mrNo};
        desmarcar();
        // Answering no must undo the click: the box is checked again and the client stays the
        // holder.
        EXPECT_EQ(caixas.textos.value(0), TFValidarPagamentoTelevenda::SOutroTitular);
        EXPECT_TRUE(d->chkClienteTitular->isChecked());
        EXPECT_EQ(d->edtNomeTitular->Text(), QStringLiteral("ANA PAULA SOUZA"));

        caixas.respostas = {mrYes};
        kyforms::EscolherNaBusca(QStringLiteral("CARLOS"));
        desmarcar();
        ASSERT_EQ(caixas.erros.size(), 1);
        EXPECT_EQ(caixas.erros.first(),
                  QStringLiteral("O cliente CARLOS NEGATIVADO \r está com pendências com a empresa, "
                                 "verifique no departamento de conferencia."));
        // A person with pending debts is turned down after being chosen, and the dialog goes back
        // to the client as holder, not to an empty one.
        EXPECT_EQ(d->edtNomeTitular->Text(), QStringLiteral("ANA PAULA SOUZA"));
        EXPECT_TRUE(d->chkClienteTitular->isChecked());

        caixas.respostas = {mrYes};
        kyforms::EscolherNaBusca(QStringLiteral("EMPRESA"));
        desmarcar();
        EXPECT_EQ(d->edtNomeTitular->Text(), QStringLiteral("EMPRESA TESTE LTDA"));
        EXPECT_FALSE(d->chkClienteTitular->isChecked());
        // A legal person switches the whole form: the address comes from the commercial dataset,
        // the document edit is bound to the legal person's source, and the datasets of a natural
        // person are closed so none of their data can be sent.
        EXPECT_EQ(d->DataSet(), d->dsEndCom);
        EXPECT_EQ(d->edtDoc->DataSource(), d->dtsJuridica);
        EXPECT_EQ(d->edtDoc->Text(), QStringLiteral("11.222.333/0001-81"));
        EXPECT_EQ(d->edtLogradouro_Nome->Text(), QStringLiteral("AV DAS TORRES"));
        EXPECT_FALSE(d->dsFisica->Active());
        EXPECT_FALSE(d->dsEndRes->Active());
        digitar(d);
        EXPECT_FALSE(concluir(d));
    });
    EXPECT_TRUE(tef);
    ASSERT_EQ(peer->requests().size(), 1);
    const QByteArray corpo = peer->requests().first().body;
    // A legal person has no birth date, yet the key stays in the body with an empty text.
    EXPECT_TRUE(corpo.contains(R"("tipo_pessoa":"Juridica","nome":"EMPRESA TESTE LTDA","data_nascimento":"",)"
                               R"("documento":"11.222.333/0001-81","telefone":{"numero":"4130304040"})"))
        << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(R"("logradouro":"AV DAS TORRES","numero":"900")")) << corpo.toStdString();
}

TEST_F(DialogoPagamentoTest, TheAddressChooserPicksTheHolderAddressAndANewAddressTakesTheHoldersType)
{
    kyforms::Mensagens caixas;
    TFValidarPagamentoTelevenda* d = dialogo(alp("Televenda"));
    // The handler is registered first because the button's click blocks while the chooser is open.
    // It selects the row, finishes or cancels, and closes the chooser if it is still there. The
    // result is the error's text, or nullopt when none was raised.
    auto escolher = [d](int linha, bool confirmar) {
        whenModal([=](QWidget* w) {
            auto* c = qobject_cast<TFEnderecoOpcionalAntifraude*>(w);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->pagMestre->title(), QStringLiteral("Endereços vinculados ao cliente [ANA PAULA SOUZA]"));
            EXPECT_EQ(c->dsMestre->RecordCount(), 3) << "both types";
            c->dsMestre->setRecNo(linha);
            c->Assistente->clickButton(confirmar ? TKyJvWizardButtonKind::Finish : TKyJvWizardButtonKind::Cancel);
            kyforms::Processar();
            closeIfOpen(*c);
        });
        return Erro([d] { d->btnEscolherOutroEndClick(); });
    };
    // Ordered by type: the business address first, then the two homes.
    EXPECT_EQ(escolher(3, true), std::nullopt);
    EXPECT_EQ(d->edtLogradouro_Nome->Text(), QStringLiteral("AV HIGIENOPOLIS"));
    EXPECT_EQ(d->edtLocalidade_Nome->Text(), QStringLiteral("Londrina"));
    EXPECT_EQ(escolher(2, false), QStringLiteral("(abort)"));
    // Cancelling aborts without a message, and row 2, though selected, is not taken: the address
    // picked before stays.
    EXPECT_EQ(d->edtLogradouro_Nome->Text(), QStringLiteral("AV HIGIENOPOLIS"));
    EXPECT_EQ(escolher(1, true), std::nullopt);
    // Choosing row 1 raises no error, but the home dataset accepts only residential addresses, so
    // it ends up empty and a notice is shown.
    EXPECT_TRUE(d->dsEndRes->IsEmpty()) << "a business address is no home";
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Nenhum registro encontrado.")});

    d->btnInserirNovoEnderecoClick();
    // The new address works from that empty dataset. It is still being inserted, with type and
    // owner already filled in, so the user need not supply either.
    EXPECT_EQ(d->dsEndRes->State(), TDataSetState::dsInsert);
    EXPECT_EQ(d->dsEndRes->FieldByName("Tipo").AsString(), QStringLiteral("Residencial"));
    EXPECT_EQ(d->dsEndRes->FieldByName("Pessoa_Id").AsInteger(), Cliente);
}

} // namespace
} // namespace pagamentoTeste
