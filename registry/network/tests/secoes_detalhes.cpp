// The sections registry's detail pages on the real tables: the gateway-fee rules by stretch type,
// the turnstile companies, the terminals with their printers, the card product's token sealed at
// rest, the service fee behind its parameter and right, and the boarding fees and contracts.

#include "KyDBCtrls.h"

#include "secoes_apoio.h"

#include <QLineEdit>

namespace secoesDetalhes {

using namespace secoes;

// Drives the section form's detail pages through their datasets and then reads the tables with
// direct SQL, so a rule is checked both in what the user is told and in what is stored. Each test
// opens the form for one seeded section; Erro turns a refused operation into a text to compare,
// and Mensagens answers the dialogs and keeps their wording. Page changes are part of the
// behaviour under test: selecting a page readies its dataset and leaving it can post the pending
// row, so the order of the setActivePage calls matters. Rows inserted by SQL must precede the
// opening or be followed by a refresh.
class DetalhesSeccionamento : public Secoes {};

// One fee per gateway and stretch type, "Ambos" overlapping both; the row itself never counts.
TEST_F(DetalhesSeccionamento, TaxaAdministrativaPorGatewayETipoDeTrecho)
{
    // Stored before the form opens, so the page loads it as an existing fee. It is the "Estadual"
    // row that the cases below either overlap or avoid.
    KyTestDb::instance().exec({QStringLiteral(
        "INSERT INTO SeccionamentoTaxaAdministrativa (Id, Seccionamento_Id, Gateway_Id, Habilitado, TipoTrecho)"
        " VALUES (9501, 9501, 9501, 0, 'Estadual')")});
    TFCadSeccionamento* form = Abrir(kAgencia);
    TKyZDataSet* t = form->dsTaxaAdministrativa;
    ASSERT_EQ(t->RecordCount(), 1);
    const QString sobreposta =
        QStringLiteral("Não é permitido cadastrar uma nova taxa administrativa para essa combinação de informações.");
    const QString semValor = QStringLiteral("É necessário informar um valor para a taxa administrativa.");
    // An erro of nullopt means the Post must go through; otherwise it is the exact message
    // expected.
    struct Caso {
        const char* gateway;
        const char* trecho;
        const char* habilitado;
        double valor;
        std::optional<QString> erro;
    };
    // Against the stored 9501/Estadual row, "Federal" fits beside it, while "Ambos" and a second
    // "Estadual" collide. Gateway 9502 has no fee, so "Ambos" passes there even with value 0,
    // because the fee is not enabled. The same zero with "Sim" is refused for lacking a value.
    for (const Caso& c : {Caso{"9501", "Federal", "Sim", 2.0, std::nullopt},
                          Caso{"9501", "Ambos", "Não", 0, sobreposta}, Caso{"9501", "Estadual", "Não", 0, sobreposta},
                          Caso{"9502", "Ambos", "Não", 0, std::nullopt}, Caso{"9502", "Federal", "Sim", 0, semValor},
                          Caso{"9502", "Estaudal", "Não", 0,
                               QStringLiteral("O tipo de trecho informado não é válido, informe \"Estaudal\", "
                                              "\"Federal\" ou \"Ambos\".")}}) {
        t->Append();
        t->FieldByName("Gateway_Id").setText(QString::fromLatin1(c.gateway));
        t->FieldByName("TipoTrecho").setAsString(QString::fromUtf8(c.trecho));
        t->FieldByName("Habilitado").setText(QString::fromUtf8(c.habilitado));
        t->FieldByName("Valor").setAsCurrency(Currency::fromDouble(c.valor));
        // The whole optional is compared, so an unexpected refusal and a missing one both fail the
        // case.
        EXPECT_EQ(Erro([t] { t->Post(); }), c.erro) << c.gateway << " " << c.trecho;
        // A refused Post leaves the new row pending, and it has to be dropped before the dataset
        // is refreshed for the next case.
        if (c.erro)
            t->Cancel();
        // Returns the table to the single stored row. Without this the accepted 9502/Ambos fee
        // would still be there for the 9502/Federal case, which could then be refused for the
        // overlap instead of the missing value.
        KyTestDb::instance().exec({QStringLiteral("DELETE FROM SeccionamentoTaxaAdministrativa WHERE Id <> 9501")});
        t->RefreshAll();
    }
    // The existing row edited as itself, and a gateway that is not an active road one.
    t->First();
    t->Edit();
    t->FieldByName("Habilitado").setText(QStringLiteral("Sim"));
    t->FieldByName("Valor").setAsCurrency(Currency::fromDouble(1.25));
    t->Post();
    // Read from the table rather than the dataset: "Sim" is stored as 1, and 1.25 comes back with
    // the column's four decimals as 1.2500.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Habilitado, '/', Valor) FROM SeccionamentoTaxaAdministrativa"
                                   " WHERE Id = 9501")),
              QStringLiteral("1/1.2500"));
    t->Edit();
    // The gateway is refused as soon as its code is typed, without waiting for a Post, and the
    // message repeats the code.
    EXPECT_EQ(Erro([t] { t->FieldByName("Gateway_Id").setText(QStringLiteral("9505")); }),
              QStringLiteral("Gateway não cadastrado ou indisponível: 9505"));
    t->Cancel();
}

// "Excluir" asks first (No keeps the fee) and logs the fee it deletes with the deletion.
TEST_F(DetalhesSeccionamento, ExcluirTaxaAdministrativaPerguntaERegistraNoLog)
{
    TFCadSeccionamento* form = Abrir(kAgencia);
    // Inserted behind the open form's back, so the dataset shows it only after the RefreshAll that
    // follows.
    InserirTaxaAdministrativa(C(), kAgencia, 9502);
    form->dsTaxaAdministrativa->RefreshAll();
    ASSERT_EQ(form->dsTaxaAdministrativa->RecordCount(), 1);
    // Read now because the log text must carry this Id and the row is gone by the time the log is
    // checked.
    const int idTaxa = form->dsTaxaAdministrativa->FieldByName("Id").AsInteger();
    // One object serves both clicks: it answers No to the first, and its answers are replaced with
    // Yes before the second.
    Mensagens caixas(mrNo);
    form->navExcluirTxAdmClick();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja realmente excluir este registro?")});
    EXPECT_EQ(form->dsTaxaAdministrativa->RecordCount(), 1);
    caixas.respostas = {mrYes};
    form->navExcluirTxAdmClick();
    EXPECT_EQ(form->dsTaxaAdministrativa->RecordCount(), 0);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM SeccionamentoTaxaAdministrativa WHERE Seccionamento_Id = 9501")),
        0);
    // Carriage returns are removed and line feeds become " / " so the logged text compares as one
    // line. The two spaces after "Excluiu" are a blank that ends its line plus the one that opens
    // the separator. Rows would be joined in the result, so the match also proves that there is a
    // single log entry for this user.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Sistema, ' | ', Operacao, ' | ', Mensagem, ' | ', Atualizado, ' | ',"
                                   " REPLACE(REPLACE(Texto, '\\r', ''), '\\n', ' / ')) FROM LogSistema"
                                   " WHERE Usuario_Id = 9501")),
              QStringLiteral("Tramela ZoriDiruvi | Exclusão taxa administrativa | Sucesso. | 0 | Excluiu  / Id: %1 / "
                             "Seccionamento: 9501 - ZZ AGENCIA / Gateway: 9502 - ZZ APP / Tipo: Porcentagem / "
                             "Valor: 0,00")
                  .arg(idTaxa));
}

// A company has one active turnstile link per section; "Excluir" ends it and the company may be
// linked again.
TEST_F(DetalhesSeccionamento, CatracaUmaLigacaoAtivaPorEmpresa)
{
    TFCadSeccionamento* form = Abrir(kAgencia);
    TKyZDataSet* c = form->dsCatracaEletronica;
    // Types the company's code as a user would and lets the dataset resolve it to the Id and the
    // name. A refused Post leaves the row pending, so the caller has to cancel it.
    const auto ligar = [c](const char* codigo) {
        c->Append();
        c->FieldByName("PessoaEmpresa_Codigo").setText(QString::fromLatin1(codigo));
        c->Post();
    };
    // Code and key differ on purpose: typing 9501 must store the company whose Id is 9511, which
    // shows that the code is looked up and not copied.
    ligar("9501");
    EXPECT_EQ(c->FieldByName("PessoaEmpresa_Id").AsInteger(), 9511);
    EXPECT_EQ(c->FieldByName("PessoaEmpresa_Nome").AsString(), QStringLiteral("ZZ VIACAO SECOES LTDA"));
    ligar("9502");
    // With a leading zero the code still resolves to company 9511, so the duplicate is found by
    // company and not by the typed text.
    EXPECT_EQ(Erro([&] { ligar("09501"); }), QStringLiteral("Essa empresa já está ativa para seccionamento!"));
    c->Cancel();

    // The deletion works on the current row, so the cursor is first moved to the company whose
    // link is to be ended.
    ASSERT_TRUE(c->Locate(QStringLiteral("PessoaEmpresa_Id"), Variant(9511)));
    Mensagens caixas(mrYes);
    form->wwNavCatracaExcluirClick();
    EXPECT_EQ(caixas.textos, QStringList{QStringLiteral("Deseja excluir a catraca eletrônica para essa empresa?")});
    // Of the two links, the ended one leaves the page, though the query below shows that its row
    // stays in the table.
    EXPECT_EQ(c->RecordCount(), 1);
    ligar("9501");
    // Linking again adds a third row and leaves the ended one alone: in Id order, 9511 ended, 9512
    // active and 9511 active once more.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(PessoaEmpresa_Id, ':', Ativo) FROM SeccionamentoCatracaEletronica"
                                   " WHERE Seccionamento_Id = 9501 ORDER BY Id")),
              QStringLiteral("9511:0|9512:1|9511:1"));
}

// A second terminal of one name is refused; a terminal with printers is deleted, with its version
// history and printers, only when the user says so.
TEST_F(DetalhesSeccionamento, TerminaisNomeUnicoEImpressorasAoExcluir)
{
    // CX3 has neither disk number nor update date and must not be listed. CX2 is a day newer than
    // CX1, which settles the expected order, and it alone owns a history row and two printers.
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO SeccionamentoPDV (Id, Seccionamento_Id, Terminal, NumeroHD, DataHoraAtualizacao)"
                       " VALUES (9501, 9501, 'CX1', 'HD1', '2025-01-01 08:00:00'),"
                       " (9502, 9501, 'CX2', 'HD2', '2025-01-02 08:00:00'), (9503, 9501, 'CX3', NULL, NULL)"),
        QStringLiteral("INSERT INTO VersaoTerminalHistorico (SeccionamentoPDV_Id, Versao) VALUES (9502, '3.0')"),
        QStringLiteral("INSERT INTO ProdutoImpressora (Produto_Id, SeccionamentoPDV_Id, Impressora) VALUES"
                       " (1, 9502, 'EPSON TM-T20'), (2, 9502, 'ELGIN')"),
    });
    TFCadSeccionamento* form = Abrir(kAgencia);
    form->Assistente->setActivePage(form->pagSeccionamentoPDV);
    TKyZDataSet* p = form->dsPontoVenda;
    ASSERT_TRUE(p->Active());
    EXPECT_EQ(p->RecordCount(), 2) << "an unidentified terminal is not listed";
    EXPECT_EQ(p->FieldByName("Terminal").AsString(), QStringLiteral("CX2")) << "the newest first";

    ASSERT_TRUE(p->Locate(QStringLiteral("Terminal"), Variant(QStringLiteral("CX1"))));
    // Changing another field of CX1 must post: a terminal keeping its own name is no duplicate of
    // itself. Only the rename to CX2 that follows is one.
    p->Edit();
    p->FieldByName("NumeroHD").setAsString(QStringLiteral("HD1-B"));
    p->Post();
    p->Edit();
    p->FieldByName("Terminal").setAsString(QStringLiteral("CX2"));
    EXPECT_EQ(Erro([p] { p->Post(); }), QStringLiteral("Registro duplicado."));
    p->Cancel();

    // Packs three counts for terminal 9502 into one text, as terminal/history/printers, so a
    // partial deletion shows at once: 1/1/2 is untouched and 0/0/0 is fully removed.
    const auto contar = [] {
        return Lista(
            QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM SeccionamentoPDV WHERE Id = 9502), '/',"
                           " (SELECT COUNT(*) FROM VersaoTerminalHistorico WHERE SeccionamentoPDV_Id = 9502), '/',"
                           " (SELECT COUNT(*) FROM ProdutoImpressora WHERE SeccionamentoPDV_Id = 9502))"));
    };
    ASSERT_TRUE(p->Locate(QStringLiteral("Terminal"), Variant(QStringLiteral("CX2"))));
    Mensagens caixas(mrNo);
    // Answering No stops the deletion with a silent abort, which Erro reports as "(abort)" and not
    // as a message for the user.
    EXPECT_EQ(Erro([p] { p->Delete(); }), QStringLiteral("(abort)"));
    // The terminal has two printers, yet a single question is asked and it names just one of them.
    EXPECT_EQ(caixas.textos,
              QStringList{QStringLiteral("Existe um cadastro de impressora \"EPSON TM-T20\" disponível para "
                                         "o Seccionamento PDV.\r\n\r\nDeseja excluir assim mesmo?")});
    EXPECT_EQ(contar(), QStringLiteral("1/1/2"));
    // The aborted deletion left the cursor on CX2, so the second Delete needs no new Locate.
    caixas.respostas = {mrYes};
    p->Delete();
    EXPECT_EQ(contar(), QStringLiteral("0/0/0"));
}

// The token is sealed under the installation's key before it is written, the edit masks it, the
// audit never sees it, and a token stored in clear by an earlier installation is sealed when read.
TEST_F(DetalhesSeccionamento, TokenSeladoEmRepousoEMascarado)
{
    TFCadSeccionamento* form = Abrir(kTerceirizada);
    form->Assistente->setActivePage(form->pagSeccionamentoCartaoKycard);
    TKyZDataSet* k = form->dsSeccionamentoCartaoKycard;
    ASSERT_TRUE(k->Active());
    // Password echo hides the characters on screen only; what reaches the table is checked
    // separately below.
    EXPECT_EQ(form->edtToken->Editor()->echoMode(), QLineEdit::Password);
    k->Edit();
    // The person is typed by code, and the tax number shown beside it is filled in by that lookup.
    k->FieldByName("Pessoa_Id").setText(QStringLiteral("9501"));
    EXPECT_EQ(k->FieldByName("Pessoa_CNPJ").AsString(), QStringLiteral("11.222.333/0001-81"));
    k->FieldByName("Token").setAsString(QStringLiteral("segredo-da-agencia"));
    k->Post();
    // Taken straight from the table, since the dataset alone could not prove what was written. The
    // "ky1:" prefix marks a sealed value, and the text is kept to compare with later writes.
    const QString guardado =
        Texto(QStringLiteral("SELECT Token FROM SeccionamentoCartaoKycard WHERE Seccionamento_Id = 9502"));
    EXPECT_TRUE(guardado.startsWith(QStringLiteral("ky1:")));
    EXPECT_FALSE(guardado.contains(QStringLiteral("segredo")));
    EXPECT_EQ(AbrirTokenKycard(guardado), QStringLiteral("segredo-da-agencia"));
    // Opening with a freshly made key gives an empty text instead of the token, so the stored
    // value depends on the key that sealed it.
    EXPECT_EQ(UnprotectTextWithKey(guardado, NewProtectionKey()), QString())
        << "another installation's key opens nothing";

    // Another change leaves the sealed token as it was.
    k->Edit();
    // Posting an unrelated field must not seal the already sealed text again, which would need two
    // openings to read. Equality with the earlier stored text proves that it was left alone.
    k->FieldByName("Ativo").setAsInteger(0);
    k->Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Token FROM SeccionamentoCartaoKycard WHERE Seccionamento_Id = 9502")),
              guardado);
    // Covers three leaks into the audit: an entry for the Token field itself, the clear text under
    // another field, and the sealed text.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'SeccionamentoCartaoKycard'"
                              " AND (Atributo = 'Token' OR Valor LIKE '%segredo%' OR Valor LIKE 'ky1:%')")),
        0);
    // Entries for Ativo show that the audit does record this entity, so the zero above is not
    // merely the result of an audit that wrote nothing.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'SeccionamentoCartaoKycard'"
                              " AND Atributo = 'Ativo'")),
        2);

    // A clear value is sealed once, when the page reads it.
    form->Assistente->setActivePage(form->pagMestre);
    // The page is left before this update and entered again after it, because the sealing happens
    // when the dataset reads the row.
    KyTestDb::instance().exec({QStringLiteral("UPDATE SeccionamentoCartaoKycard SET Token = 'token-antigo'"
                                              " WHERE Seccionamento_Id = 9502")});
    form->Assistente->setActivePage(form->pagSeccionamentoCartaoKycard);
    // The table itself must now hold the sealed form, and the dataset must show that same text. If
    // the two differed, the page would be holding a value other than the stored one.
    const QString selado =
        Texto(QStringLiteral("SELECT Token FROM SeccionamentoCartaoKycard WHERE Seccionamento_Id = 9502"));
    EXPECT_TRUE(selado.startsWith(QStringLiteral("ky1:")));
    EXPECT_EQ(AbrirTokenKycard(selado), QStringLiteral("token-antigo"));
    EXPECT_EQ(k->FieldByName("Token").AsString(), selado);

    // Without the installation's key nothing is written.
    GetConfigLocal().WriteString(ChaveConfigTokenKycard, QString());
    k->Edit();
    k->FieldByName("Token").setAsString(QStringLiteral("outro"));
    const auto erro = Erro([k] { k->Post(); });
    // An assertion and not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(erro);
    EXPECT_TRUE(erro->startsWith(QStringLiteral("A chave dos tokens do Cartão Kycard não está configurada")));
    k->Cancel();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Token FROM SeccionamentoCartaoKycard WHERE Seccionamento_Id = 9502")),
              selado);
}

// The service-fee group shows only with its right and the parameter reading exactly "S"; shown,
// the agency page starts the section's fee with its defaults and writes it when left.
TEST_F(DetalhesSeccionamento, TaxaDeServicoSoComParametroEDireito)
{
    // The lower-case "s" and the "S" with a trailing blank catch a comparison that ignores case or
    // padding. The plain "S" without the right shows that the parameter alone is not enough.
    struct Caso {
        const char* parametro;
        bool direito, visivel;
    };
    for (const Caso& c :
         {Caso{"s", true, false}, Caso{"S", false, false}, Caso{"S ", true, false}, Caso{"S", true, true}}) {
        KyTestDb::instance().exec(
            {QStringLiteral("UPDATE Parametro SET Valor = '%1' WHERE Nome = 'HabilitarTaxaServico'")
                 .arg(QString::fromLatin1(c.parametro))});
        Direito("actPermitirConfigurarTaxaServico", c.direito);
        // Frees the previous form so that Abrir builds a new one, which reads the parameter and
        // the right again. The last case leaves both granted, and the rest of the test relies on
        // that.
        LiberarForms();
        TFCadSeccionamento* form = Abrir(kAgencia);
        // Uses isHidden because isVisible would also be false while the group sits on a page that
        // is not the current one.
        EXPECT_EQ(!form->grpTaxaServico->isHidden(), c.visivel) << c.parametro << " " << c.direito;
    }
    TFCadSeccionamento* form = Abrir(kAgencia);
    form->Assistente->setActivePage(form->pagSeccionamentoAgenciadora);
    // The section has no fee yet, so entering the page starts an insert. Returning to the master
    // page posts it with nothing typed, giving inactive, zero percent and "Ambos".
    EXPECT_EQ(form->dsSeccionamentoTaxaServico->State(), TDataSetState::dsInsert);
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Ativo, '/', TaxaServicoPercentagem, '/', Trecho)"
                                   " FROM SeccionamentoTaxaServico WHERE Seccionamento_Id = 9501")),
              QStringLiteral("0/0.0000/Ambos"));
    // On the second visit the fee already exists. The field is changed and written with no Edit or
    // Post in the test, so the page handles both.
    form->Assistente->setActivePage(form->pagSeccionamentoAgenciadora);
    form->dsSeccionamentoTaxaServico->FieldByName("Ativo").setAsInteger(1);
    form->Assistente->setActivePage(form->pagMestre);
    EXPECT_EQ(Contar(QStringLiteral(
                  "SELECT COUNT(*) FROM SeccionamentoTaxaServico WHERE Seccionamento_Id = 9501 AND Ativo = 1")),
              1);
}

// A bus station's boarding fees are written for the section the page shows; a contract's
// situation is typed as its item, its number or the start of it.
TEST_F(DetalhesSeccionamento, TaxaDeEmbarqueEContratos)
{
    TFCadSeccionamento* form = Abrir(kComContrato);
    TKyZDataSet* m = form->dsMestre;
    EXPECT_FALSE(form->pagTaxaEmbarque->isPageEnabled());
    m->Edit();
    // The fees page follows the field while the master is still being edited, before anything is
    // posted.
    m->FieldByName("eRodoviaria").setAsInteger(1);
    EXPECT_TRUE(form->pagTaxaEmbarque->isPageEnabled());
    form->Assistente->setActivePage(form->pagTaxaEmbarque);
    EXPECT_NE(m->State(), TDataSetState::dsEdit) << "the master is posted when its page is left";
    TKyZDataSet* e = form->dsTaxaEmbarque;
    ASSERT_TRUE(e->Active());
    // The test never sets the section or the stretch type: the row must turn up under section 9503
    // with the default "Ambos".
    e->Append();
    e->FieldByName("Km").setAsFloat(120.5);
    e->FieldByName("Valor").setAsCurrency(Currency::fromDouble(4.75));
    e->FieldByName("VigenciaTarifa").setText(QStringLiteral("01/01/2026"));
    // Leaving the page posts the pending fee and closes its dataset, so the query that follows
    // finds the row already written.
    form->Assistente->setActivePage(form->pagContrato);
    EXPECT_FALSE(e->Active());
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(Km, '/', Valor, '/', VigenciaTarifa, '/', TrechoTipo) FROM TaxaEmbarque"
                             " WHERE Seccionamento_Id = 9503")),
        QStringLiteral("120.500/4.7500/2026-01-01/Ambos"));

    TKyZDataSet* c = form->dsContrato;
    ASSERT_EQ(c->RecordCount(), 1);
    c->Edit();
    // "2" picks the second item, "bl" completes to "Bloqueado" whatever the case, and "ATIVO" must
    // give "Ativo" and not "Inativo", which contains it but does not start with it.
    for (const auto& [texto, situacao] :
         {std::pair{"2", "Inativo"}, std::pair{"bl", "Bloqueado"}, std::pair{"ATIVO", "Ativo"}}) {
        c->FieldByName("Situacao").setText(QString::fromLatin1(texto));
        EXPECT_EQ(c->FieldByName("Situacao").AsString(), QString::fromLatin1(situacao)) << texto;
    }
    EXPECT_TRUE(Erro([c] { c->FieldByName("Situacao").setText(QStringLiteral("Vencido")); }));
    c->Cancel();
}

} // namespace secoesDetalhes
