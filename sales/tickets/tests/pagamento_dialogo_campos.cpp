// The card-payment dialog's checks offscreen: "&Concluir"'s checks in their order, each raised on its
// edit before anything is saved or sent, and the checks on leaving the card, expiry, security-code,
// document and telephone edits (the brand the number names, an invalid telephone cleared).

#include "pagamento_dialogo_apoio.h"

namespace pagamentoTeste {
namespace {

using kyforms::Erro;

// Checks the dialog by writing into its data sets and then calling its own checks, instead of
// typing into each edit. The fixture opens one dialog on a new tele-sale for each test, and the
// helpers change single fields of the person, address and card data it shows. The table-driven
// tests spoil or set a value, call ValidarDados or the handler of one edit, and compare the text
// raised. The dialog lives through the whole table, so a loop has to restore what the next case
// depends on. One test goes through the keyboard instead, to cover text still sitting in the edit.
class CamposPagamentoTest : public DialogoPagamentoTest {
protected:
    // The base SetUp has to run first, because it inserts the client and the parameter rows that
    // the dialog is prepared from. The dialog is shown and its pending events processed here
    // because the tests look at the focus and send keys.
    void SetUp() override
    {
        DialogoPagamentoTest::SetUp();
        d = dialogo(alp("Televenda"));
        d->show();
        kyforms::Processar();
    }
    // Writes to the field and not to the edit, so no exit handler runs and the value stays as
    // given until a test calls a check. EnsureEditing comes first so the data set is in an editing
    // state when the field is set.
    void escrever(TKyZDataSet* ds, const char* campo, const char* valor)
    {
        ds->EnsureEditing();
        ds->FieldByName(QLatin1String(campo)).setAsString(QString::fromUtf8(valor));
    }
    // Replaces one field of the card record and leaves the others, so after digitar a case differs
    // from a good card in a single value.
    void cartao(const char* campo, const char* valor)
    {
        d->cdsCartao->EnsureEditing();
        d->cdsCartao->FieldByName(campo).setAsString(QString::fromUtf8(valor));
    }
    QString campo(const DataSet* ds, const char* nome) const { return ds->FieldByName(nome).AsString(); }

    // Made by SetUp and never deleted by the tests; the base TearDown calls kyforms::LiberarForms
    // before the database fixture goes down.
    TFValidarPagamentoTelevenda* d = nullptr;
};

TEST_F(CamposPagamentoTest, TheClientIsTheHolderWhenTheDialogOpens)
{
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Validação de pagamento - Televenda"));
    EXPECT_EQ(d->Assistente->button(TKyJvWizardButtonKind::Finish)->text(), QStringLiteral("&Concluir"));
    EXPECT_TRUE(d->chkClienteTitular->isChecked());
    EXPECT_EQ(d->edtNomeTitular->Text(), QStringLiteral("ANA PAULA SOUZA"));
    EXPECT_EQ(campo(d->dsFisica, "CPF_CNPJ"), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(d->DataSet(), d->dsEndRes);
    // City, state and country are joined so one comparison covers them. The client has two
    // residential addresses, 601 and 602, in different localities, so this also fixes which one is
    // current on opening.
    EXPECT_EQ(campo(d->dsEndRes, "Localidade_Nome") + QLatin1Char('/') + campo(d->dsEndRes, "UF_Sigla")
                  + QLatin1Char('/') + campo(d->dsEndRes, "Pais_Nome"),
              QStringLiteral("Curitiba/PR/Brasil"));
    // The company and commercial address data sets stay closed for a natural person, even though
    // client 60 does have a commercial address, 603.
    EXPECT_FALSE(d->dsJuridica->Active());
    EXPECT_FALSE(d->dsEndCom->Active());
    for (const QString& c : {QStringLiteral("NumCartao"), QStringLiteral("CVV"), QStringLiteral("DataVencimento")})
        EXPECT_TRUE(d->cdsCartao->FieldByName(c).IsNull()) << c.toStdString();
}

// Each case begins with a complete and valid form and spoils one part of it, so the exact text
// shows which check fired. If an earlier check refused the good data, its message would turn up in
// place of the expected one.
TEST_F(CamposPagamentoTest, ConcluirChecksInOrderAndRaisesOnTheFieldNamed)
{
    // A null foco skips the focus comparison, as in the document case. That case changes the last
    // check digit of the valid 529.982.247-25 to 6, and the message is expected to quote the
    // digits without the mask.
    const struct {
        const char* nome;
        std::function<void()> estragar;
        QString erro;
        QWidget* foco;
    } casos[] = {
        {"document", [&] { escrever(d->dsFisica, "CPF_CNPJ", "529.982.247-26"); },
         QStringLiteral("Número de CPF ou CNPJ inválido: 52998224726"), nullptr},
        {"name", [&] { escrever(d->dsMestre, "NomeTitular", " "); },
         QStringLiteral("O campo 'Nome completo' não pode ficar em branco."), d->edtNomeTitular},
        {"both telephones",
         [&] {
             // Client 60 is inserted with both telephones, so both must be emptied before the
             // check can find neither.
             escrever(d->dsMestre, "Celular", "");
             escrever(d->dsMestre, "Telefone", "");
         },
         QStringLiteral("O campo 'Celular ou Telefone' não pode ficar em branco."), d->edtCelular},
        {"locality",
         [&] {
             // The locality is held as an id, so it is blanked with a null and not with an empty
             // text.
             d->dsEndRes->EnsureEditing();
             d->dsEndRes->ForceValue(QStringLiteral("Localidade_Id"), Variant::null());
         },
         QStringLiteral("O campo 'Localidade' não pode ficar em branco."), d->edtLocalidade_Id},
        {"street", [&] { escrever(d->dsEndRes, "Logradouro_Nome", ""); },
         QStringLiteral("O campo 'Logradouro' não pode ficar em branco."), d->edtLogradouro_Nome},
        {"postcode", [&] { escrever(d->dsEndRes, "CEP", ""); },
         QStringLiteral("O campo 'CEP' não pode ficar em branco."), d->edtCEP},
        {"district", [&] { escrever(d->dsEndRes, "Bairro_Nome", ""); },
         QStringLiteral("O campo 'Bairro' não pode ficar em branco."), d->edtBairro_Nome},
        {"house number", [&] { escrever(d->dsEndRes, "Numero", ""); },
         QStringLiteral("O campo 'Nº' não pode ficar em branco."), d->edtNumero},
        {"card number", [&] { cartao("NumCartao", ""); },
         QStringLiteral("O campo 'Nº cartão' não pode ficar em branco."), d->edtNumCartao},
        {"expiry", [&] { cartao("DataVencimento", ""); },
         QStringLiteral("O campo 'Validade (Mês+Ano)' não pode ficar em branco."), d->edtDataVencimento},
        {"security code", [&] { cartao("CVV", ""); },
         QStringLiteral("O campo 'Cód. Segurança' não pode ficar em branco."), d->edtCVV},
        {"short security code", [&] { cartao("CVV", "12"); },
         QStringLiteral("O campo 'Cód. Segurança' precisa ter no mínimo 3 dígitos."), d->edtCVV},
        {"expiry refused on leaving it but left in it", [&] { cartao("DataVencimento", "132030"); },
         validacaoCartao::SValidadeInvalida, d->edtDataVencimento},
        {"check digit", [&] { cartao("NumCartao", "4111111111111112"); }, validacaoCartao::SCartaoInvalido,
         d->edtNumCartao},
        // Typed without leaving the edits: both are cleared, and nothing would be left to send.
        {"both telephones invalid",
         [&] {
             // 4188887777 has 10 digits where a mobile needs 11, and 413333444 has 9 where a land
             // line needs 10.
             escrever(d->dsMestre, "Celular", "4188887777");
             escrever(d->dsMestre, "Telefone", "413333444");
         },
         QStringLiteral("O campo 'Celular ou Telefone' não pode ficar em branco."), d->edtCelular},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Drops what the previous case wrote and gives the card a fresh record for digitar to
        // fill. Without this the first spoiled field, the document, would be refused again in the
        // later cases and hide their own errors.
        d->CancelarTudo(d->DataSetsOfForm());
        d->cdsCartao->Cancel();
        d->cdsCartao->Append();
        digitar(d);
        // No case expects the focus on this edit, so finding it on the expected one proves that
        // ValidarDados moved it.
        d->edtAutorizadora->setFocus();
        c.estragar();
        // Erro gives the text of the error raised, or nullopt when there was none, so a case whose
        // check does not fire fails here too.
        EXPECT_EQ(Erro([&] { d->ValidarDados(); }), c.erro);
        if (c.foco) {
            // An edit may hand its focus to an inner widget through a focus proxy; focusWidget
            // then reports that inner widget, so the comparison has to use the proxy when there is
            // one.
            EXPECT_EQ(d->focusWidget(), c.foco->focusProxy() ? c.foco->focusProxy() : c.foco);
        }
    }
    // Looked at once after the loop: with no request at the peer and no attempt stored, none of
    // the refused cases got as far as sending.
    EXPECT_TRUE(peer->requests().isEmpty());
    EXPECT_TRUE(tentativas(d->Alp_Id).isEmpty());

    // All good: a document typed as digits is shown in its mask.
    d->CancelarTudo(d->DataSetsOfForm());
    // The card record of the last case is still there, and digitar writes its four fields again.
    digitar(d);
    escrever(d->dsFisica, "CPF_CNPJ", "52998224725");
    escrever(d->dsMestre, "Celular", "41999887766");
    EXPECT_EQ(Erro([&] { d->ValidarDados(); }), std::nullopt);
    EXPECT_EQ(campo(d->dsFisica, "CPF_CNPJ"), QStringLiteral("529.982.247-25"));
}

// The bad number is set in the inner editor, so the data set still holds the valid one from
// digitar. The error can appear only if the pending text reaches the check before the dialog
// concludes.
TEST_F(CamposPagamentoTest, EnterOnConcluirChecksTheTextOfTheEditNotYetLeft)
{
    // Made before the key is sent because the error arrives here as a message box from the event
    // handling, not as an exception that Erro could catch.
    kyforms::Mensagens caixas;
    digitar(d);
    d->edtNumCartao->setFocus();
    d->edtNumCartao->Editor()->setText(QStringLiteral("4111111111111112"));
    sendKey(d->edtNumCartao->Editor(), Qt::Key_Return);
    kyforms::Processar();
    EXPECT_EQ(caixas.erros, QStringList{validacaoCartao::SCartaoInvalido});
    EXPECT_TRUE(peer->requests().isEmpty());
}

// Calls the handlers directly, so each case tests one of them without moving the focus. Nothing is
// cancelled between cases; each writes the field that its handler is to judge.
TEST_F(CamposPagamentoTest, LeavingAnEditChecksItsValue)
{
    kyforms::Mensagens caixas;
    // An empty erro means the value is accepted, and an empty depois means there is no state to
    // look at afterwards. The expiry cases show the limits of that check: 132025 fails on month 13
    // and 12202 on its length, while 012000 passes although it is long past.
    const struct {
        const char* nome;
        std::function<void()> digitarValor;
        std::function<void()> sair;
        QString erro;
        std::function<bool()> depois;
    } casos[] = {
        {"a Visa number preselects Visa",
         [&] { cartao("NumCartao", "4111111111111111"); },
         [&] { d->edtNumCartaoExit(); },
         {},
         [&] { return campo(d->cdsCartao, "Autorizadora") == QLatin1String("Visa"); }},
        {"a 3-series number American Express",
         [&] { cartao("NumCartao", "378282246310005"); },
         [&] { d->edtNumCartaoExit(); },
         {},
         [&] { return campo(d->cdsCartao, "Autorizadora") == QLatin1String("American Express"); }},
        {"a 5-series number Mastercard",
         [&] { cartao("NumCartao", "5555555555554444"); },
         [&] { d->edtNumCartaoExit(); },
         {},
         [&] { return campo(d->cdsCartao, "Autorizadora") == QLatin1String("Mastercard"); }},
        {"a 6-series number keeps the brand chosen",
         [&] { cartao("NumCartao", "6011111111111117"); },
         [&] { d->edtNumCartaoExit(); },
         {},
         [&] { return campo(d->cdsCartao, "Autorizadora") == QLatin1String("Elo"); }},
        {"a valid 2-series number is a valid number",
         [&] { cartao("NumCartao", "2223003122003222"); },
         [&] { d->edtNumCartaoExit(); },
         {},
         [&] { return campo(d->cdsCartao, "Autorizadora") == QLatin1String("Elo"); }},
        {"a wrong check digit",
         [&] { cartao("NumCartao", "4111111111111112"); },
         [&] { d->edtNumCartaoExit(); },
         validacaoCartao::SCartaoInvalido,
         {}},
        {"no digit at all",
         [&] { cartao("NumCartao", "ABCD"); },
         [&] { d->edtNumCartaoExit(); },
         validacaoCartao::SCartaoInvalido,
         {}},
        {"month 13",
         [&] { cartao("DataVencimento", "132025"); },
         [&] { d->edtDataVencimentoExit(); },
         validacaoCartao::SValidadeInvalida,
         {}},
        {"five characters",
         [&] { cartao("DataVencimento", "12202"); },
         [&] { d->edtDataVencimentoExit(); },
         validacaoCartao::SValidadeInvalida,
         {}},
        {"a month long past", [&] { cartao("DataVencimento", "012000"); }, [&] { d->edtDataVencimentoExit(); }, {}, {}},
        {"two-digit security code",
         [&] { cartao("CVV", "12"); },
         [&] { d->edtCVVValidate(); },
         QStringLiteral("O campo 'Cód. Segurança' precisa ter no mínimo 3 dígitos."),
         {}},
        {"four-digit security code", [&] { cartao("CVV", "1234"); }, [&] { d->edtCVVValidate(); }, {}, {}},
        {"a land line of 9 digits is cleared", [&] { escrever(d->dsMestre, "Telefone", "413333444"); },
         [&] { d->edtTelefoneExit(); }, validacaoCartao::STelefoneInvalido,
         [&] { return d->dsMestre->FieldByName("Telefone").IsNull(); }},
        {"a land line of 10 digits stays",
         [&] { escrever(d->dsMestre, "Telefone", "4133334444"); },
         [&] { d->edtTelefoneExit(); },
         {},
         [&] { return campo(d->dsMestre, "Telefone") == QLatin1String("4133334444"); }},
        {"a mobile of 10 digits is cleared", [&] { escrever(d->dsMestre, "Celular", "4199887766"); },
         [&] { d->edtCelularExit(); }, validacaoCartao::SCelularInvalido,
         [&] { return d->dsMestre->FieldByName("Celular").IsNull(); }},
        {"a mobile of 11 digits with 9 third stays",
         [&] { escrever(d->dsMestre, "Celular", "41999887766"); },
         [&] { d->edtCelularExit(); },
         {},
         [&] { return campo(d->dsMestre, "Celular") == QLatin1String("41999887766"); }},
        {"an invalid document",
         [&] { escrever(d->dsFisica, "CPF_CNPJ", "123.456"); },
         [&] { d->edtDocExit(); },
         QStringLiteral("Número de CPF ou CNPJ inválido: 123456"),
         {}},
        {"an empty document",
         [&] { escrever(d->dsFisica, "CPF_CNPJ", ""); },
         [&] { d->edtDocExit(); },
         QStringLiteral("Número de CPF ou CNPJ inválido: "),
         {}},
        {"a valid CNPJ for a natural person",
         [&] { escrever(d->dsFisica, "CPF_CNPJ", "11222333000181"); },
         [&] { d->edtDocExit(); },
         QStringLiteral("Número de CPF ou CNPJ inválido: 11222333000181"),
         {}},
        {"a CPF typed as digits is masked",
         [&] { escrever(d->dsFisica, "CPF_CNPJ", "11144477735"); },
         [&] { d->edtDocExit(); },
         {},
         [&] { return campo(d->dsFisica, "CPF_CNPJ") == QLatin1String("111.444.777-35"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Elo is set before each case so a preselected brand shows up as a change:
        // 4111111111111111 turns it into Visa, while 6011111111111117 and 2223003122003222 must
        // leave it as Elo.
        cartao("Autorizadora", "Elo");
        c.digitarValor();
        // No error becomes an empty text, which is how the table writes an accepted value.
        EXPECT_EQ(Erro(c.sair).value_or(QString()), c.erro);
        if (c.depois) {
            EXPECT_TRUE(c.depois());
        }
    }
    // The handlers raise their errors to the caller, where Erro takes them, so no message box may
    // have been shown.
    EXPECT_TRUE(caixas.textos.isEmpty());
}

} // namespace
} // namespace pagamentoTeste
