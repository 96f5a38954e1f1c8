// The NFS-e companies' registry offscreen against the loopback service: a company registered and
// then updated by its external id, validated without overwriting what is stored, imported with an
// existing CNPJ answered No and then Yes (a second set of lists), its passwords sealed and shown
// masked, its test NFS-e emitted, refreshed, downloaded and cancelled, and deleted with its lists.

#include "KyDBCtrls.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "uformCadEmpresaNFSe.h"

#include "nfse_apoio.h"

#include <QFile>
#include <QFileDialog>

namespace nfseRegistro {
namespace {

using namespace nfse;

// Shared fixture for the registry tests. Several checks read NFSeEmpresa or its lists with no
// WHERE clause, so each test counts on starting from tables without companies of its own. Rows are
// either typed through the form with Digitar or inserted by SQL before Abrir.
class Registro : public NFSeTeste {
protected:
    // The company of the form, typed with its address.
    static void Digitar(TformCadEmpresaNFSe* f)
    {
        TKyZDataSet& m = *f->dsMestre;
        // The company is posted before the address is appended, because address rows are stored
        // under the company's id in NFSeEmpresa_Id.
        m.Append();
        // Values go in as a user types them: the CNPJ as 14 bare digits, which the field turns
        // into 11.222.333/0001-81, and the rate below with a decimal comma, which reaches the
        // service as the number 2.5.
        m.FieldByName("CNPJ").setText(QStringLiteral("11222333000181"));
        m.FieldByName("RazaoSocial").setText(QStringLiteral("VIACAO SUL LTDA"));
        m.FieldByName("NomeFantasia").setText(QStringLiteral("VIACAO SUL"));
        m.FieldByName("AliquotaISS").setText(QStringLiteral("2,5"));
        m.Post();
        f->Assistente->setActivePage(f->pagEndereco);
        TKyZDataSet& e = *f->dsEndereco;
        e.Append();
        // Locality 1 must exist in the test database with IBGE code 4106902, which the
        // registration test expects to find in the request.
        e.FieldByName("Localidade_Id").setText(QStringLiteral("1"));
        e.FieldByName("Logradouro").setText(QStringLiteral("RUA XV"));
        e.FieldByName("Bairro").setText(QStringLiteral("CENTRO"));
        e.FieldByName("Numero").setText(QStringLiteral("100"));
        e.FieldByName("CEP").setText(QStringLiteral("80020000"));
        e.Post();
        // Goes back to the first page, so a test that needs another one has to select it itself.
        f->Assistente->setActivePage(f->pagMestre);
    }

    static TformCadEmpresaNFSe* Abrir() { return ShowForm<TformCadEmpresaNFSe>(nullptr); }
};

// The same menu action is run twice. What changes between the runs is the external id stored by
// the first, and that decides both the id sent and the message shown.
TEST_F(Registro, CadastraEAtualizaPelaChaveExterna)
{
    TformCadEmpresaNFSe* f = Abrir();
    Digitar(f);
    EXPECT_EQ(f->dsMestre->FieldByName("CNPJ").AsString(), QStringLiteral("11.222.333/0001-81"));
    peer->setResponse(Json(200, R"({"empresaId": "EMP-1"})"));
    {
        // The collector gathers the texts of the boxes shown while it lives. The block ends it
        // before the next one is made, so each list can be compared whole.
        kyforms::Mensagens m;
        f->mniCadastrarClick();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT ChaveEmpresaExterno FROM NFSeEmpresa")), QStringLiteral("EMP-1"));
    // Stops the test here if nothing was sent, since last() must not be called on an empty list.
    ASSERT_FALSE(peer->requests().isEmpty());
    const QJsonObject primeiro = QJsonDocument::fromJson(peer->requests().last().body).object();
    // isNull() is true for a JSON null but not for an absent key, so a new company has to be sent
    // with "id": null and not merely without the key.
    EXPECT_TRUE(primeiro.value(QStringLiteral("id")).isNull());
    EXPECT_EQ(
        primeiro.value(QStringLiteral("endereco")).toObject().value(QStringLiteral("codigoIbgeCidade")).toString(),
        QStringLiteral("4106902"));
    EXPECT_EQ(primeiro.value(QStringLiteral("aliquotaIss")).toDouble(), 2.5);

    // Registered again: the service is given the external id, which stays as it was.
    peer->setResponse(Json(200, R"({"empresaId": "OUTRO"})"));
    kyforms::Mensagens m;
    f->mniCadastrarClick();
    EXPECT_EQ(m.textos, QStringList{QStringLiteral("Cadastro alterado com sucesso!")});
    EXPECT_EQ(QJsonDocument::fromJson(peer->requests().last().body).object().value(QStringLiteral("id")).toString(),
              QStringLiteral("EMP-1"));
    // The second reply named OUTRO on purpose: still reading EMP-1 shows that an id from the reply
    // does not replace the stored one.
    EXPECT_EQ(Texto(QStringLiteral("SELECT ChaveEmpresaExterno FROM NFSeEmpresa")), QStringLiteral("EMP-1"));
}

TEST_F(Registro, ValidarSoPreencheOQueEstaVazio)
{
    // One field is left empty and the other filled: StatusEmpresa is NULL and may take the
    // service's value, while DataHoraRegistro already has a date that must survive.
    Exec(QStringLiteral("INSERT INTO NFSeEmpresa (Id, CNPJ, RazaoSocial, NomeFantasia, ChaveEmpresaExterno,"
                        " StatusEmpresa, DataHoraRegistro) VALUES (1, '11.222.333/0001-81', 'A', 'A', 'EMP-1', NULL,"
                        " '2024-01-01 08:00:00')"));
    TformCadEmpresaNFSe* f = Abrir();
    {
        kyforms::Mensagens m;
        // The row is in the table, but the form has no current company until Filtrar selects it,
        // so validation ends with a message and sends no request.
        f->mniValidarClick();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Nenhum cadastro selecionado para validação!")});
        EXPECT_TRUE(peer->requests().isEmpty());
    }
    f->Filtrar(f->dsMestre, QStringLiteral("NFSeEmpresa.Id = 1"));
    peer->setResponse(Json(200, R"({"id":"EMP-1","cnpj":"11222333000181","razaoSocial":"A","status":"Habilitada",)"
                                R"("dataCriacao":"2025-03-04 10:20:30"})"));
    {
        kyforms::Mensagens m;
        f->mniValidarClick();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Registro: Habilitada")});
    }
    ASSERT_FALSE(peer->requests().isEmpty());
    // The path carries the external id EMP-1, not the local Id 1.
    EXPECT_EQ(peer->requests().last().target, QByteArray("/v1/empresas/EMP-1"));
    peer->setResponse(Json(200, R"({"id":"EMP-1","cnpj":"11222333000181","razaoSocial":"A","status":"Desabilitada",)"
                                R"("dataCriacao":"2025-03-04 10:20:30"})"));
    kyforms::Mensagens m;
    f->mniValidarClick();
    // The first validation filled the NULL status with Habilitada. The second brought Desabilitada
    // and changed nothing, and the 2025 date was ignored both times.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(StatusEmpresa, ' ', DataHoraRegistro) FROM NFSeEmpresa")),
              QStringLiteral("Habilitada 2024-01-01 08:00:00"))
        << "a stored status and date are never overwritten";
}

TEST_F(Registro, ImportarComCNPJExistentePerguntaAntes)
{
    // This company has the CNPJ of E2 below, stored with punctuation while the service sends
    // digits only, so the import has to match the two forms. IM = 'ANTES' marks the local data.
    Exec(QStringLiteral("INSERT INTO NFSeEmpresa (Id, CNPJ, RazaoSocial, NomeFantasia, IM) VALUES"
                        " (1, '45.997.418/0001-53', 'LOCAL', 'LOCAL', 'ANTES')"));
    const QByteArray lista = Pagina(
        {EmpresaDoServico(QStringLiteral("E1"), QStringLiteral("11222333000181"), QStringLiteral("VIACAO SUL")),
         EmpresaDoServico(QStringLiteral("E2"), QStringLiteral("45997418000153"), QStringLiteral("EXPRESSO NORTE"),
                          QStringLiteral("NENHURES"), QStringLiteral("0000000"))},
        2);
    // The response stays in force until another is set, so both imports below receive this same
    // list.
    peer->setResponse(Json(200, lista));
    TformCadEmpresaNFSe* f = Abrir();
    {
        kyforms::Mensagens m;
        // Answers are used in the order the boxes appear. E1 has no local match and is inserted
        // without a question, so No goes to E2 and Ok closes the summary: two texts in all.
        m.respostas = {mrNo, mrOk};
        f->mniImportarClick();
        ASSERT_EQ(m.textos.size(), 2);
        EXPECT_EQ(m.textos[0],
                  QStringLiteral("Deseja atualizar os dados da empresa EXPRESSO NORTE CNPJ: 45.997.418/0001-53?"));
        EXPECT_EQ(m.textos[1],
                  QStringLiteral("Importação realizada com sucesso!\r\n\r\nQuantidade de registros inseridos..: 1"
                                 "\r\nQuantidade de registros atualizados: 0"));
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT IM FROM NFSeEmpresa WHERE Id = 1")), QStringLiteral("ANTES"));
    // Contar serves here to read one integer, the Id given to the inserted company, which the test
    // does not assume.
    const int nova = Contar(QStringLiteral("SELECT Id FROM NFSeEmpresa WHERE CNPJ = '11.222.333/0001-81'"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(ChaveEmpresaExterno, ' ', StatusEmpresa, ' ', AliquotaISS, ' ',"
                                   " eOptanteSimplesNacional) FROM NFSeEmpresa WHERE Id = :I"),
                    {{"I", nova}}),
              QStringLiteral("E1 Habilitada 2.5000 1"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Localidade_Id, ' ', CEP) FROM NFSeEmpresaEndereco WHERE"
                                   " NFSeEmpresa_Id = :I"),
                    {{"I", nova}}),
              QStringLiteral("1 80.020-000"));
    const QString senha =
        Texto(QStringLiteral("SELECT Senha FROM NFSeEmpresaAutenticacao WHERE NFSeEmpresa_Id = :I"), {{"I", nova}});
    EXPECT_TRUE(IsProtectedText(senha)) << "the provider's token is sealed";
    EXPECT_EQ(AbrirSegredoNFSe(senha), QStringLiteral("token-h"));
    // There is no WHERE here or in the RPS check below: a single row in each also proves that the
    // company answered No received no lists.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Tipo, ' ', Usuario, ' ', Ambiente) FROM NFSeEmpresaAutenticacao")),
              QStringLiteral("Login usuario-h Homologação"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(RPSSerie, ':', RPSNumero) FROM NfseEmpresaRPS")),
              QStringLiteral("1:15"));

    // Yes to both: both updated, the second company's unknown city stored as locality 0, and each
    // import appends its lists again.
    kyforms::Mensagens m;
    // E1 is now stored too, so both companies raise a question: two answers of Yes, then Ok for
    // the summary.
    m.respostas = {mrYes, mrYes, mrOk};
    f->mniImportarClick();
    ASSERT_FALSE(m.textos.isEmpty());
    EXPECT_EQ(m.textos.last(),
              QStringLiteral("Importação realizada com sucesso!\r\n\r\nQuantidade de registros inseridos..: 0"
                             "\r\nQuantidade de registros atualizados: 2"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT IM FROM NFSeEmpresa WHERE Id = 1")), QStringLiteral("123"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT Localidade_Id FROM NFSeEmpresaEndereco WHERE NFSeEmpresa_Id = 1")), 0);
    // One row came from the insertion and one from this update.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM NfseEmpresaRPS WHERE NFSeEmpresa_Id = :I"), {{"I", nova}}),
              2);

    peer->setResponse(Json(200, Pagina({}, 0)));
    kyforms::Mensagens vazio;
    f->mniImportarClick();
    EXPECT_EQ(vazio.textos, QStringList{QStringLiteral("Não foram encontrados registros no emissor NFS-e!")});
}

TEST_F(Registro, SenhasSeladasEMostradasMascaradas)
{
    TformCadEmpresaNFSe* f = Abrir();
    Digitar(f);
    f->Assistente->setActivePage(f->pagAutenticacao);
    TKyZDataSet& a = *f->dsAutenticacao;
    a.Append();
    // The kind is set first because it switches which of the password and token boxes accepts
    // typing.
    a.FieldByName("Tipo").setText(QStringLiteral("Usuário"));
    EXPECT_FALSE(f->edtSenha->ReadOnly());
    EXPECT_TRUE(f->edtToken->ReadOnly()) << "the kind decides what is typed";
    a.FieldByName("Usuario").setText(QStringLiteral("operador"));
    a.FieldByName("Senha").setText(QStringLiteral("segredo-1"));
    a.Post();
    // Read by SQL and not through the dataset, to see what is really stored; the field itself
    // shows only the mask.
    const QString guardada = Texto(QStringLiteral("SELECT Senha FROM NFSeEmpresaAutenticacao"));
    EXPECT_TRUE(IsProtectedText(guardada));
    EXPECT_EQ(AbrirSegredoNFSe(guardada), QStringLiteral("segredo-1"));
    EXPECT_EQ(a.FieldByName("Senha").DisplayText(), QString::fromLatin1(KyMascaraSecreta));
    // The history table must not hold the clear password either, even inside a longer value, hence
    // the wildcards on both sides.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Valor LIKE '%segredo-1%'")), 0);

    // A password stored in the clear before is sealed when the row is next saved.
    Exec(QStringLiteral("UPDATE NFSeEmpresaAutenticacao SET Senha = 'em-claro'"));
    // The UPDATE went around the dataset, which must reload the row or it would still hold the
    // sealed value from the earlier Post.
    a.Refresh();
    a.Edit();
    // Only the user name is edited, so the sealing has to come from saving the row and not from
    // typing a password.
    a.FieldByName("Usuario").setText(QStringLiteral("operador2"));
    a.Post();
    // Two checks are needed: this one shows that the password's text survived, the next that it is
    // no longer stored in the clear.
    EXPECT_EQ(AbrirSegredoNFSe(Texto(QStringLiteral("SELECT Senha FROM NFSeEmpresaAutenticacao"))),
              QStringLiteral("em-claro"));
    EXPECT_TRUE(IsProtectedText(Texto(QStringLiteral("SELECT Senha FROM NFSeEmpresaAutenticacao"))));
}

TEST_F(Registro, NFSeDeTesteEmitidaBaixadaECancelada)
{
    Exec(QStringLiteral("INSERT INTO NFSeEmpresa (Id, CNPJ, RazaoSocial, NomeFantasia, ChaveEmpresaExterno) VALUES"
                        " (1, '11.222.333/0001-81', 'A', 'A', 'EMP-1')"));
    TformCadEmpresaNFSe* f = Abrir();
    f->Filtrar(f->dsMestre, QStringLiteral("NFSeEmpresa.Id = 1"));
    f->Assistente->setActivePage(f->pagNFSe);
    peer->setResponse(Json(200, R"({"nfeId": "nf-abc"})"));
    {
        kyforms::Mensagens m(mrYes);
        f->btnNovaNFSeClick();
        ASSERT_FALSE(m.textos.isEmpty());
        // Only the last text is compared, as confirmation questions may come before the result.
        EXPECT_EQ(m.textos.last(), QStringLiteral("Nota fiscal Gerada com sucesso!\r\n\r\nNFS-e nf-abc"));
    }
    // The service answered nf-abc and the key is stored in upper case; the later request path and
    // the proposed file name both use NF-ABC.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(ChaveWebService, ' ', TipoEmissao) FROM NFSe")),
              QStringLiteral("NF-ABC Homologação"));

    peer->setResponse(Json(200, R"({"status":"Autorizada","motivoStatus":"ok","dataAutorizacao":"2025-03-04T10:00:00",)"
                                R"("linkDownloadPDF":"https://x/p.pdf","linkDownloadXML":"https://x/p.xml"})"));
    {
        kyforms::Mensagens m(mrYes);
        f->btnAtualizarNFSeClick();
        ASSERT_FALSE(m.textos.isEmpty());
        EXPECT_EQ(m.textos.last(), QStringLiteral("Dados da NFS-e atualizada com sucesso!"));
    }
    ASSERT_FALSE(peer->requests().isEmpty());
    EXPECT_EQ(peer->requests().last().target, QByteArray("/v1/empresas/EMP-1/nfes/NF-ABC"));
    // The authorization time sent by the service ends up in DataCompetencia.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(Situacao, ' ', SituacaoMotivo, ' ', LinkPDF, ' ', DataCompetencia)"
                                   " FROM NFSe")),
              QStringLiteral("Autorizada ok https://x/p.pdf 2025-03-04 10:00:00"));

    // The PDF into the file chosen.
    const QByteArray pdf("%PDF-1.4 binario\x00\xff", 18);
    // The body is 16 characters of text plus the bytes 00 and FF. Its explicit length of 18 keeps
    // the zero byte, so the comparison below would catch a download cut at it or converted as
    // text.
    peer->setResponse(Json(200, pdf));
    const QString destino = m_pasta.filePath(QStringLiteral("nota.pdf"));
    QString proposto;
    {
        kyforms::Mensagens m(mrYes);
        // Registered before the click, because the modal dialog holds btnBaixarNFSeClick until
        // something closes it.
        whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg) {
                // An unexpected dialog is recorded as a failure and closed, so that the test does
                // not hang on it.
                ADD_FAILURE() << "no file dialog";
                if (auto* d = qobject_cast<QDialog*>(w))
                    closeIfOpen(*d);
                return;
            }
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Selecione o arquivo"));
            // The proposed name is read before selectFile replaces it.
            proposto = dlg->selectedFiles().value(0);
            dlg->selectFile(destino);
            // accept is protected in QFileDialog, so it is invoked by name as a slot.
            QMetaObject::invokeMethod(dlg, "accept");
        });
        f->btnBaixarNFSeClick();
    }
    EXPECT_TRUE(proposto.endsWith(QStringLiteral("NF-ABC.pdf"))) << proposto.toStdString();
    QFile arquivo(destino);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), pdf);

    // A denied NFS-e asks nothing of the service.
    Exec(QStringLiteral("UPDATE NFSe SET Situacao = 'Negada'"));
    f->dsNFSe->Refresh();
    // The count is taken before the click; finding it unchanged afterwards proves that no request
    // was sent.
    const qsizetype pedidos = peer->requests().size();
    {
        kyforms::Mensagens m(mrYes);
        f->btnBaixarNFSeClick();
        ASSERT_FALSE(m.textos.isEmpty());
        EXPECT_EQ(m.textos.last(), QStringLiteral("Não existe NFS-e para ser consultada, situação negada!"));
    }
    EXPECT_EQ(peer->requests().size(), pedidos);

    peer->setResponse(Json(200, "{}"));
    kyforms::Mensagens m(mrYes);
    f->btnCancelarNFSeClick();
    ASSERT_FALSE(m.textos.isEmpty());
    EXPECT_EQ(m.textos.last(), QStringLiteral("NFS-e NF-ABC cancelada com sucesso!"));
    EXPECT_EQ(peer->requests().last().method, QByteArray("DELETE"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT Situacao FROM NFSe")), QStringLiteral("Cancelada"));
}

TEST_F(Registro, ExcluiAEmpresaComSuasListas)
{
    // Company 2 is the control: every table gets a row for each company, and only those of company
    // 1 may go.
    Exec(QStringLiteral("INSERT INTO NFSeEmpresa (Id, CNPJ, RazaoSocial, NomeFantasia) VALUES"
                        " (1, '11.222.333/0001-81', 'A', 'A'), (2, '45.997.418/0001-53', 'B', 'B')"));
    for (const char* tabela :
         {"NFSeEmpresaEndereco", "NFSeEmpresaAutenticacao", "NfseEmpresaRPS", "NFSeEmpresaCertificado"})
        Exec(QStringLiteral("INSERT INTO %1 (NFSeEmpresa_Id) VALUES (1), (2)").arg(QLatin1String(tabela)));
    Exec(QStringLiteral("INSERT INTO NFSeEmpresaUF (NFSeEmpresa_Id, UF_Id) VALUES (1, 1), (2, 1)"));
    Exec(
        QStringLiteral("INSERT INTO NFSe (NFSeEmpresa_Id, TipoEmissao) VALUES (1, 'Homologação'), (2, 'Homologação')"));
    TformCadEmpresaNFSe* f = Abrir();
    // Delete acts on the current row, so the form is first narrowed to company 1.
    f->Filtrar(f->dsMestre, QStringLiteral("NFSeEmpresa.Id = 1"));
    f->dsMestre->Delete();
    // Each table must list exactly "2". A leftover row of company 1 would add to the list, and a
    // deletion that reached too far would empty it. The company table is read by its own Id, the
    // others by NFSeEmpresa_Id.
    for (const char* tabela : {"NFSeEmpresa", "NFSeEmpresaEndereco", "NFSeEmpresaAutenticacao", "NfseEmpresaRPS",
                               "NFSeEmpresaCertificado", "NFSeEmpresaUF", "NFSe"})
        EXPECT_EQ(Lista(QStringLiteral("SELECT %1 FROM %2")
                            .arg(QLatin1String(qstrcmp(tabela, "NFSeEmpresa") == 0 ? "Id" : "NFSeEmpresa_Id"),
                                 QLatin1String(tabela))),
                  QStringLiteral("2"))
            << tabela;
}

} // namespace
} // namespace nfseRegistro
