// The bank files as the user reaches them: the remittance writers registered for the receivables
// query (its right, the company choice and settings, the configured CNAB 240 folder) and the two
// return wizards offscreen, from the file's name to the settlement.

#include "banco_apoio.h"

#include "GravacaoRemessa.h"
#include "uCadContaReceber.h"
#include "uImportarRetornoCNAB400.h"
#include "uRemessaBoletosBanco.h"

#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "uAbridores.h"

#include <QMap>
#include <QPushButton>
#include <QRadioButton>

namespace financeiro {
namespace {

using kyforms::Mensagens;
using kyforms::Processar;

// Fixture for the remittance tests. SetUp seeds the master records and one approved contract,
// registers the writers and grants the right to use them. A test then stores the settings, builds
// a title, queues the answer to the company dialog and gets a writer from the registry by name.
// The dialog and the questions come up while GerarRemessa is running, so their answers must be in
// place before the call.
class BancoTelas : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        m_contrato = Contrato(QStringLiteral("Terceiros"), QStringLiteral("Aprovado"), 1);
        RegistrarRemessasBoleto();
        // The right starts out granted; the refusal test takes it away again to reach the
        // permission error.
        kyforms::Direito("actGerarRemessa", true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // usable folder.
        ASSERT_TRUE(m_pasta.isValid());
    }

    // A plain INSERT that never changes an existing setting, so give each name once per test and
    // before the writer reads it.
    static void Parametro(const QString& nome, const QString& valor)
    {
        Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES (:Nome, :Valor)"),
             {{"Nome", nome}, {"Valor", valor}});
    }

    // The Carvanel settings of the CNAB 240 file, its counter and the folder setting.
    void ParametrosCnab240(const QString& pasta)
    {
        // Each name below is appended to this prefix, so Codigo is stored under a key ending in
        // _CedenteCodigo. The company behind option 0 gets no such settings, and the refusal test
        // relies on that gap.
        const QString p = QStringLiteral("CNAB240SicoobCarvanel_Cedente");
        for (const auto& [nome, valor] : {std::pair{QStringLiteral("Nome"), QStringLiteral("CARVANEL TURISMO")},
                                          std::pair{QStringLiteral("CNPJ"), QStringLiteral("11222333000181")},
                                          std::pair{QStringLiteral("Codigo"), QStringLiteral("654321")},
                                          std::pair{QStringLiteral("DigitoConta"), QStringLiteral("3")},
                                          std::pair{QStringLiteral("ContaCorrente"), QStringLiteral("12345")}})
            Parametro(p + nome, valor);
        Parametro(QStringLiteral("CNAB240Sicoob_Cooperativa"), QStringLiteral("3069"));
        Parametro(QStringLiteral("CNAB240Sicoob_CooperativaDigito"), QStringLiteral("2"));
        // The slip number expected by the first test follows from this seed; change one and the
        // other must change too.
        Parametro(QStringLiteral("CNAB240SicoobCarvanel_NossoNumero"), QStringLiteral("10"));
        // The path is stored as given and the folder is not created, which lets the refusal test
        // pass a subfolder that does not exist.
        Parametro(QStringLiteral("CNAB240Sicoob_PastaArquivos"), pasta);
    }

    // Inserts a receivable and fills the matching record by hand, as nothing is read back from the
    // database. Number and amount are therefore written twice and must stay equal. The Id ties the
    // two together: tests use it to see what the writer changed in the row.
    TTituloRemessa TituloBoleto()
    {
        TTituloRemessa t;
        t.Id = Titulo(m_contrato, QStringLiteral("000501"), "321.00");
        t.Numero = QStringLiteral("000501");
        t.DataLancamento = QDate(2026, 3, 10);
        t.DataVencimento = QDate(2026, 4, 10);
        t.Valor = moeda("321.00");
        t.TipoDocumento_Descricao = QStringLiteral("BOLETO BANCÁRIO");
        t.Cliente_TipoDocto = QStringLiteral("02");
        t.Cliente_NumDocto = QStringLiteral("55.666.777/0001-81");
        t.Cliente_RazaoSocial = QStringLiteral("Turismo Serra Alta");
        t.Cliente_Logradouro = QStringLiteral("Av. São João");
        t.Cliente_Numero = QStringLiteral("500");
        t.Cliente_Bairro = QStringLiteral("Batel");
        t.Cliente_CEP = QStringLiteral("80020-000");
        t.Cliente_Localidade = QStringLiteral("Curitiba");
        t.Cliente_UF = QStringLiteral("PR");
        return t;
    }

    // The company choice answered with that option.
    static void EscolherEmpresa(int opcao)
    {
        // The handler has to be queued before the call that opens the dialog, because a modal
        // dialog holds that call until it is answered.
        whenModal([opcao](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            // Inside the lambda a failed ASSERT leaves the handler, not the test; it keeps the
            // next lines from using a null dialog.
            ASSERT_NE(d, nullptr);
            // Options count from zero in the order findChildren returns them. Option 1 leads to
            // the company whose settings are seeded, option 0 to the one without.
            d->findChildren<QRadioButton*>().at(opcao)->click();
            d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            Processar();
            // Closes the dialog if the click on OK did not, so that a refused answer cannot leave
            // the test stuck in the modal loop.
            closeIfOpen(*d);
        });
    }

    int m_contrato = 0;
    // GoogleTest builds a new fixture for each test, so each has its own folder, deleted with its
    // files when the fixture is destroyed.
    QTemporaryDir m_pasta;
};

// Follows one title through a successful remittance: the messages shown, the file on disk, the
// marks on the receivable and the remittance record.
TEST_F(BancoTelas, TheCnab240CommandWritesIntoItsConfiguredFolderWithTheChosenCompany)
{
    ParametrosCnab240(m_pasta.path());
    const TTituloRemessa t = TituloBoleto();
    ASSERT_TRUE(TServico<IRemessaBoletos>::Registrado(SRemessaCnab240));
    Mensagens m(mrYes);
    EscolherEmpresa(1);
    // Erro returns an optional text that stays empty when the call raises nothing, so a value here
    // is the error itself.
    const auto erro =
        kyforms::Erro([&] { TServico<IRemessaBoletos>::Obter(SRemessaCnab240).GerarRemessa(nullptr, {t}); });
    EXPECT_FALSE(erro.has_value()) << erro.value_or(QString()).toStdString();
    // The name carries day and month, then 01: on 10 March it is CS100301.REM.
    const QString nome =
        QStringLiteral("CS") + QDate::currentDate().toString(QStringLiteral("ddMM")) + QStringLiteral("01.REM");
    // Comparing the whole list also proves the order of the messages and that no other one
    // appeared.
    EXPECT_EQ(m.textos, QStringList({QStringLiteral("Deseja gerar o arquivo de remessa agora?"),
                                     QStringLiteral("Arquivo gravado com sucesso.\r%1\r\r1 registro(s) exportado(s).")
                                         .arg(QDir::toNativeSeparators(QDir(m_pasta.path()).filePath(nome)))}));
    EXPECT_TRUE(QFile::exists(QDir(m_pasta.path()).filePath(nome)));
    // Flag and slip number are checked as one string. The digits 0000011 are the number after the
    // seeded 10, followed by a final 8.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(EnviadoRemessa, ' ', NossoNumero) FROM ContaReceber WHERE Id = :Id"),
                    {{"Id", t.Id}}),
              QStringLiteral("1 00000118"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT Beneficiario FROM RemessaBancaria")), QStringLiteral("CARVANEL TURISMO"));
}

// Three refusals in turn: missing company settings, missing folder, missing right. The same title
// goes through them all, and the last check proves that none left a trace on it.
TEST_F(BancoTelas, TheCommandsNeedTheRemittanceRightAndAFolderThatIsThere)
{
    ParametrosCnab240(m_pasta.filePath(QStringLiteral("ausente")));
    const TTituloRemessa t = TituloBoleto();
    {
        Mensagens m(mrYes);
        // The folder is missing in this case too, yet the error is about the parameter, so the
        // company settings are checked ahead of the folder.
        EscolherEmpresa(0);
        const auto erro =
            kyforms::Erro([&] { TServico<IRemessaBoletos>::Obter(SRemessaCnab240).GerarRemessa(nullptr, {t}); });
        ASSERT_TRUE(erro.has_value());
        EXPECT_TRUE(erro->startsWith(QStringLiteral("Parametro não configurado: CNAB240SicoobDorvale_Cedente")))
            << erro->toStdString();
    }
    {
        Mensagens m(mrYes);
        EscolherEmpresa(1);
        // The path appears here just as filePath returns it, whereas the success message shows it
        // with native separators.
        EXPECT_EQ(kyforms::Erro([&] { TServico<IRemessaBoletos>::Obter(SRemessaCnab240).GerarRemessa(nullptr, {t}); }),
                  QStringLiteral("A pasta dos arquivos de remessa não foi encontrada:\r")
                      + m_pasta.filePath(QStringLiteral("ausente")));
    }
    // No answer to the company dialog is queued from here on: the refusal has to come before that
    // dialog opens.
    kyforms::Direito("actGerarRemessa", false);
    // The second writer has no settings seeded at all, so its permission error also shows that the
    // right is checked before them.
    for (const QString& nome : {SRemessaCnab240, SRemessaCnab400Credisis}) {
        const auto erro = kyforms::Erro([&] { TServico<IRemessaBoletos>::Obter(nome).GerarRemessa(nullptr, {t}); });
        ASSERT_TRUE(erro.has_value());
        EXPECT_TRUE(erro->startsWith(QStringLiteral("Usuário sem permissão para esta operação:")))
            << erro->toStdString();
    }
    // IFNULL is needed because CONCAT gives NULL as soon as one part is NULL. The result 0 - 0
    // means not sent, no slip number and no remittance record.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(EnviadoRemessa, ' ', IFNULL(NossoNumero, '-'), ' ',"
                                   " (SELECT COUNT(*) FROM RemessaBancaria)) FROM ContaReceber")),
              QStringLiteral("0 - 0"));
}

// Adds the return side: a named case supplies both the titles to insert and the bank file to load,
// and the wizard matches one against the other. Insert the titles before the wizard loads the
// file.
class BancoWizard : public BancoTelas {
protected:
    // Columns are taken by position, from Id to cash date. NULLIF turns a blank date into NULL, so
    // an unpaid title has no receipt date. Ids come from the case, which lets tests refer to fixed
    // ones such as 1101 or 202.
    void Titulos(const QString& caso)
    {
        for (const QStringList& c : lerCaso(QStringLiteral("retorno"), caso).Todos(QStringLiteral("titulo")))
            Exec(QStringLiteral(
                     "INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, Valor, Ativo,"
                     " DataRecebimento, DataCaixa, Pessoa_Id_Cliente, TipoDocumento_Id, Contrato_Id)"
                     " VALUES (:Id, :Numero, :Lanc, :Venc, :Valor, :Ativo, NULLIF(:Rec, ''), NULLIF(:Caixa, ''),"
                     " 20, 3, :Contrato)"),
                 {{"Id", c.value(0).toInt()},
                  {"Numero", c.value(1)},
                  {"Lanc", c.value(2)},
                  {"Venc", c.value(3)},
                  {"Valor", c.value(4)},
                  {"Ativo", c.value(5).toInt()},
                  {"Rec", c.value(6)},
                  {"Caixa", c.value(7)},
                  {"Contrato", m_contrato}});
    }
    static QString Arquivo(const QString& caso)
    {
        return pastaCasos(QStringLiteral("retorno")) + QLatin1Char('/') + caso + QStringLiteral("/RETORNO.RET");
    }
    // Walks the wizard's rows to the title with that number and returns its message. A title that
    // is not listed gives (ausente), which keeps it apart from one listed without a message. The
    // scan moves the current row, so go back to First before relying on it.
    static QString Mensagem(TFImportarRetornoCNAB400* f, const QString& numero)
    {
        TKyClientDataSet& d = *f->cdsTitulos;
        // The two wizards keep the title number under different field names, so the bank decides
        // which one to search.
        const QString chave =
            f->Banco() == TBancoRetorno::Bradesco ? QStringLiteral("Numero") : QStringLiteral("ContaReceber_Numero");
        for (d.First(); !d.Eof(); d.Next())
            if (d.FieldByName(chave).AsString() == numero)
                return d.FieldByName(QStringLiteral("Mensagem")).AsString();
        return QStringLiteral("(ausente)");
    }
};

TEST_F(BancoWizard, TheBradescoWizardListsTheFileSettlesAndLoadsItAgain)
{
    Titulos(QStringLiteral("bradesco_regras"));
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirImportarRetornoCNAB400")));
    TFImportarRetornoCNAB400* f = ExibirImportarRetornoCNAB400();
    EXPECT_EQ(
        f->windowTitle(),
        QStringLiteral("Processamento e importação de arquivo de retorno eletrônico - EXCLUSIVO BRADESCO CNAB400"));
    f->edtArquivo->setText(Arquivo(QStringLiteral("bradesco_regras")));
    // Moving to the titles page is what loads the file; the fields and rows checked below come
    // from that step.
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagTitulos));
    EXPECT_EQ(f->cdsTitulos->RecordCount(), 11);
    EXPECT_EQ(f->edtNumBanco->Text(), QStringLiteral("237"));
    EXPECT_EQ(f->edtDataCredito->Text(), QStringLiteral("20/04/2026"));
    EXPECT_EQ(f->edtQtdCobranca->Text(), QStringLiteral("11"));
    EXPECT_EQ(Mensagem(f, QStringLiteral("000102")), QStringLiteral("Valor recebido é menor"));
    EXPECT_EQ(Mensagem(f, QStringLiteral("000101")), QString());
    // The current row's title opens in the titles registry.
    f->cdsTitulos->First();
    // The handler is called directly in place of a real double click. It acts on the current row,
    // which Mensagem had moved.
    f->grdTitulosDblClick();
    TFCadContaReceber* cadastro = FindForm<TFCadContaReceber>();
    ASSERT_NE(cadastro, nullptr);
    EXPECT_EQ(cadastro->dsMestre->FieldByName(QStringLiteral("Id")).AsInteger(), 1101);

    Mensagens m(mrYes);
    f->Importar();
    EXPECT_EQ(m.textos, QStringList({QStringLiteral("Deseja realizar a importação e recebimento dos títulos agora?"),
                                     QStringLiteral("Operação concluída com sucesso.")}));
    // Loaded again: the settled titles now show as received.
    EXPECT_EQ(Mensagem(f, QStringLiteral("000101")), QStringLiteral("Título já recebido"));
    EXPECT_EQ(f->Assistente->activePage(), f->pagTitulos);
}

// Feeds the wizard another bank's file first, then the right one in the same form, to show that a
// refusal leaves the wizard usable.
TEST_F(BancoWizard, TheCredisisWizardRefusesABradescoFileAndStartsOverAfterAnImport)
{
    Titulos(QStringLiteral("credisis_regras"));
    TFImportarRetornoCNAB400Credisis* f = ExibirImportarRetornoCNAB400Credisis();
    f->edtArquivo->setText(Arquivo(QStringLiteral("bradesco_regras")));
    {
        Mensagens m;
        const auto erro = kyforms::Erro([&] { f->Assistente->setActivePage(f->pagTitulos); });
        Processar();
        const QString esperado =
            QStringLiteral("Arquivo de retorno não permitido para esta importação!\rBanco \"237\" não é suportado."
                           "\rLinha 1 do arquivo.");
        // The refusal may reach the test as a raised error or as a shown message, and either is
        // accepted.
        EXPECT_TRUE(erro == esperado || m.erros.contains(esperado)) << erro.value_or(QString()).toStdString();
        EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    }
    f->edtArquivo->setText(Arquivo(QStringLiteral("credisis_regras")));
    ASSERT_TRUE(f->Assistente->setActivePage(f->pagTitulos));
    EXPECT_EQ(Mensagem(f, QStringLiteral("000201")), QStringLiteral("Confirmação de inclusão de boleto"));
    EXPECT_EQ(Mensagem(f, QStringLiteral("000204")), QStringLiteral("Título/Fatura não aprovada/ativa!!!"));
    // Each row's font as the grid draws it: the slip's registration in green, a problem in red.
    QMap<QString, QColor> cores;
    // The grid's own colour handler is kept and wrapped: it runs first, and the test then records
    // the font colour it chose.
    auto anterior = f->grdTitulos->OnGetColor;
    f->grdTitulos->OnGetColor = [&](TKyDBGrid& g, const Field& campo, QColor& fundo, QColor& fonte) {
        anterior(g, campo, fundo, fonte);
        // ViewValue reads the row being drawn, which need not be the current record.
        if (g.DrawnRow() >= 0 && campo.FieldName() == QLatin1String("Mensagem"))
            cores[f->cdsTitulos
                      ->ViewValue(g.DrawnRow(), f->cdsTitulos->FieldByName(QStringLiteral("ContaReceber_Numero")))
                      .toString()] = fonte;
    };
    // Cells are coloured as they are painted, so the grid is made large enough to bring the rows
    // and the message column into view before grab paints it.
    f->grdTitulos->resize(1600, 400);
    f->grdTitulos->grab();
    // The wrapper captures local variables by reference, so it must be removed before they go out
    // of scope and the grid paints again.
    f->grdTitulos->OnGetColor = anterior;
    // A row that was never painted gives an invalid colour from value and fails here.
    EXPECT_EQ(cores.value(QStringLiteral("000201")), QColor(0, 128, 0));
    EXPECT_EQ(cores.value(QStringLiteral("000204")), QColor(Qt::red));
    Mensagens m(mrYes);
    f->Importar();
    EXPECT_EQ(m.textos, QStringList({QStringLiteral("Deseja realizar a importação para atualização e recebimento dos"
                                                    " títulos agora?"),
                                     QStringLiteral("Operação concluída com sucesso.")}));
    // Unlike the other wizard, which stays on the titles page, this one returns to its first page
    // with the file name and rows cleared.
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);
    EXPECT_EQ(f->edtArquivo->Text(), QString());
    EXPECT_EQ(f->cdsTitulos->RecordCount(), 0);
    // Title 202 is settled with the date 2026-04-21 and still has no slip number; IFNULL shows
    // that as a dash.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(DataRecebimento, ' ', IFNULL(NossoNumero, '-')) FROM ContaReceber"
                                   " WHERE Id = 202")),
              QStringLiteral("2026-04-21 -"));
}

} // namespace
} // namespace financeiro
