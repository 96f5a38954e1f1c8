// The student identity dialog over the real tables: the CPF typed (refused, unknown, a known
// person loaded with its access-log row, a registered student locked), the card's expiry across
// the year, the entity code, the save with its situation rule and all-or-nothing under a failing
// statement, the modal run the ticket sales reach through their service, and the entities registry.

#include "DataModule.h"
#include "Estudante.h"
#include "Exception.h"
#include "GravacaoConfirmacao.h"
#include "IdentificacaoPassageiro.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "LinhasPassagem.h"
#include "PessoaRapida.h"
#include "uBeneficiosPassagens.h"
#include "uCadEntidadeEstudantil.h"
#include "uPessoaEstudanteDlg.h"
#include "uServicos.h"
#include "uServicosBilhetes.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

namespace beneficiosEstudante {
namespace {

using K = TKyJvWizardButtonKind;
using kyforms::Contar;
using kyforms::Erro;
using kyforms::Texto;

// 9801 a person with a situation and no card; 9802 a registered student whose card ran out.
const char* const kCpfSemCartao = "123.456.789-09";
const char* const kCpfEstudante = "987.654.321-00";
const char* const kCpfNovo = "111.222.333-96";

class Estudante : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegistrarBeneficiosPassagens(); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO EntidadeEstudantil (Id, Nome, NomeUsual) VALUES"
                           " (981, 'UNIAO PARANAENSE DOS ESTUDANTES', 'UPE'), (982, 'UNIAO DOS ESTUDANTES', 'UNE')"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, Telefone1, eCliente) VALUES"
                           " (9801, 'Fisica', 'ANTONIO CARLOS PRADO', 'ANTONIO CARLOS PRADO', '4133334444', 1),"
                           " (9802, 'Fisica', 'BEATRIZ LOPES NUNES', 'BEATRIZ LOPES NUNES', '4199990000', 0)"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF, RG, Sexo, DataNascimento) VALUES"
                           " (9801, '123.456.789-09', '11223', 'Masculino', '2004-03-10'),"
                           " (9802, '987.654.321-00', '5566', 'Feminino', '2003-07-01')"),
            QStringLiteral("INSERT INTO PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao) VALUES"
                           " (9801, 'Idoso', '2021-01-01', '08:00:00')"),
            QStringLiteral("INSERT INTO PessoaEstudante (Pessoa_Id, EntidadeEstudantil_Id, CIENumero, DataEmissao,"
                           " DataVencto) VALUES (9802, 982, 'CIE-77', '2020-02-01', '2021-03-31')"),
        });
        erros.clear();
        ApplicationOnException = [this](const Exception& e) { erros << e.message(); };
    }
    void TearDown() override
    {
        ApplicationOnException = nullptr;
        kyforms::LiberarForms();
    }

    static std::unique_ptr<TFPessoaEstudanteDlg> Dialogo()
    {
        std::unique_ptr<TFPessoaEstudanteDlg> dlg(CreateForm<TFPessoaEstudanteDlg>(nullptr));
        dlg->cdsPessoa->Insert();
        return dlg;
    }
    static void Digitar(DataSet& ds, const char* campo, const QString& texto)
    {
        ds.FieldByName(QLatin1String(campo)).setText(texto);
    }
    static QString Campo(DataSet& ds, const char* campo) { return ds.FieldByName(QLatin1String(campo)).DisplayText(); }
    // Everything a new student needs but the entity.
    static void PreencherNovo(DataSet& b)
    {
        Digitar(b, "CPF_CNPJ", QString::fromLatin1(kCpfNovo));
        Digitar(b, "Nome", QStringLiteral("CARLA  MENDES SILVA"));
        Digitar(b, "RG_IE", QStringLiteral("998877"));
        Digitar(b, "Sexo", QStringLiteral("Feminino"));
        Digitar(b, "DataNascimento", QStringLiteral("05/05/2005"));
        Digitar(b, "Telefone", QStringLiteral("4130303030"));
        Digitar(b, "CIENumero", QStringLiteral("CIE-1"));
        Digitar(b, "DataEmissao", QStringLiteral("10/02/2026"));
    }
    static int LogsLGPD(int pessoa)
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD WHERE Pessoa_Id = :P"
                                     " AND Operacao = 'LGPD - Visualizou o cadastro' AND Texto = :T"),
                      {{"P", pessoa}, {"T", QString::number(pessoa)}});
    }

    QStringList erros;
};

// An issue in any month holds until 31 March of the next year; typed into the dialog the expiry
// follows, and its state is read against the server's date.
TEST_F(Estudante, VencimentoDaCarteira)
{
    const struct {
        const char* emissao;
        const char* vencto;
    } casos[] = {{"15/01/2024", "31/03/2025"},
                 {"31/12/2024", "31/03/2025"},
                 {"29/02/2024", "31/03/2025"},
                 {"31/03/2025", "31/03/2026"},
                 {"01/04/2025", "31/03/2026"}};
    auto dlg = Dialogo();
    DataSet& b = *dlg->cdsPessoa;
    for (const auto& c : casos) {
        EXPECT_EQ(VencimentoCIE(QDate::fromString(QLatin1String(c.emissao), QStringLiteral("dd/MM/yyyy"))),
                  QDate::fromString(QLatin1String(c.vencto), QStringLiteral("dd/MM/yyyy")))
            << c.emissao;
        Digitar(b, "DataEmissao", QString::fromLatin1(c.emissao));
        EXPECT_EQ(Campo(b, "DataVencto"), QString::fromLatin1(c.vencto)) << c.emissao;
    }
    const QDate hoje =
        KyScalar(kyforms::DmDeTeste().Connection, QStringLiteral("SELECT CURDATE()")).toDateTime().toQDate();
    Digitar(b, "DataEmissao", hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(Campo(b, "Situacao"), QStringLiteral("Ativo"));
    // Issued two years back, the card ran out last March.
    Digitar(b, "DataEmissao", hoje.addYears(-2).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(Campo(b, "Situacao"), QStringLiteral("Vencido"));
    Digitar(b, "DataEmissao", QString());
    EXPECT_TRUE(b.FieldByName(QStringLiteral("DataVencto")).IsNull());
}

// The CPF typed: refused before any look-up, a new entry for an unknown one, a known person
// loaded and left editable with one access-log row, a registered student locked with the stored
// expiry; every CPF clears what the previous one loaded.
TEST_F(Estudante, CPFDigitado)
{
    const struct {
        const char* nome;
        const char* digitado;
        const char* erro;
        const char* guardado;  // the CPF field afterwards
        const char* carregado; // Id|Nome|RG|CIE|Vencto|Entidade
        int logs;              // access-log rows of the loaded person
        bool travado;
    } casos[] = {
        {"consumidor final", "000.000.000-00", "Cadastro de consumidor final.\rImpossível alterá-lo.", "", "|||||", 0,
         false},
        {"dígito errado", "123.456.789-00", "Número de CPF inválido: 12345678900", "", "|||||", 0, false},
        {"desconhecido", "11122233396", nullptr, kCpfNovo, "|||||", 0, false},
        {"pessoa sem carteira", "12345678909", nullptr, kCpfSemCartao, "9801|ANTONIO CARLOS PRADO|11223|||", 1, false},
        {"estudante", kCpfEstudante, nullptr, kCpfEstudante,
         "9802|BEATRIZ LOPES NUNES|5566|CIE-77|31/03/2021|UNIAO DOS ESTUDANTES ( UNE )", 1, true},
    };
    auto dlg = Dialogo();
    DataSet& b = *dlg->cdsPessoa;
    for (const auto& c : casos) {
        Digitar(b, "Nome", QStringLiteral("RESTO DO ANTERIOR"));
        const auto erro = Erro([&] { Digitar(b, "CPF_CNPJ", QString::fromUtf8(c.digitado)); });
        EXPECT_EQ(erro.value_or(QString()), c.erro ? QString::fromUtf8(c.erro) : QString()) << c.nome;
        if (!c.erro) {
            EXPECT_EQ(Campo(b, "CPF_CNPJ"), QString::fromLatin1(c.guardado)) << c.nome;
        }
        QStringList carregado;
        for (const char* f : {"Id", "Nome", "RG_IE", "CIENumero", "DataVencto", "EntidadeEstudantil_Nome"})
            carregado << Campo(b, f);
        EXPECT_EQ(carregado.join(QLatin1Char('|')), QString::fromUtf8(c.carregado)) << c.nome;
        EXPECT_EQ(dlg->edtNome->ReadOnly(), c.travado) << c.nome;
        EXPECT_EQ(dlg->edtCIENumero->ReadOnly(), c.travado) << c.nome;
    }
    EXPECT_EQ(LogsLGPD(9801), 1);
    EXPECT_EQ(LogsLGPD(9802), 1);
    EXPECT_EQ(Campo(b, "Situacao"), QStringLiteral("Vencido"));
    // The renewal: a new issue date moves the stored expiry.
    Digitar(b, "DataEmissao", QStringLiteral("03/02/2026"));
    EXPECT_EQ(Campo(b, "DataVencto"), QStringLiteral("31/03/2027"));
}

// The entity code: its name and short name beside it, an unknown or non-numeric code refused,
// an empty one clearing both.
TEST_F(Estudante, EntidadeDigitada)
{
    auto dlg = Dialogo();
    DataSet& b = *dlg->cdsPessoa;
    Digitar(b, "EntidadeEstudantil_Id", QStringLiteral(" 981 "));
    EXPECT_EQ(Campo(b, "EntidadeEstudantil_Id"), QStringLiteral("981"));
    EXPECT_EQ(Campo(b, "EntidadeEstudantil_Nome"), QStringLiteral("UNIAO PARANAENSE DOS ESTUDANTES ( UPE )"));
    EXPECT_EQ(Erro([&] { Digitar(b, "EntidadeEstudantil_Id", QStringLiteral("989")); }),
              QStringLiteral("Nenhum registro encontrado."));
    EXPECT_EQ(Erro([&] { Digitar(b, "EntidadeEstudantil_Id", QStringLiteral("abc")); }),
              QStringLiteral("'abc' não é um valor inteiro válido"));
    EXPECT_EQ(Campo(b, "EntidadeEstudantil_Id"), QStringLiteral("981"));
    Digitar(b, "EntidadeEstudantil_Id", QString());
    EXPECT_TRUE(b.FieldByName(QStringLiteral("EntidadeEstudantil_Id")).IsNull());
    EXPECT_TRUE(b.FieldByName(QStringLiteral("EntidadeEstudantil_Nome")).IsNull());
}

// A new student: the blank entity refused on its field, then the person, its document row, the
// card with its audit rows and the situation "Normal" in one save; a failing card insert leaves
// nothing of the person behind; the modeless dialog then ready for the next one.
TEST_F(Estudante, GravacaoDeNovoEstudante)
{
    auto dlg = Dialogo();
    DataSet& b = *dlg->cdsPessoa;
    PreencherNovo(b);
    EXPECT_EQ(Erro([&] { dlg->AssistenteFinishButtonClick(); }),
              QStringLiteral("O campo 'Entidade' não pode ficar em branco."));
    Digitar(b, "EntidadeEstudantil_Id", QStringLiteral("981"));

    KyTestDb::instance().exec({QStringLiteral("CREATE TRIGGER TesteFalha BEFORE INSERT ON PessoaEstudante FOR EACH ROW"
                                              " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")});
    EXPECT_TRUE(Erro([&] { dlg->AssistenteFinishButtonClick(); }).has_value());
    KyTestDb::instance().exec({QStringLiteral("DROP TRIGGER TesteFalha")});
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaFisica WHERE CPF = '111.222.333-96'")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Nome LIKE 'CARLA%'")), 0);
    EXPECT_TRUE(b.FieldByName(QStringLiteral("Id")).IsNull()) << "the dialog keeps its data to try again";

    {
        KyMessageResponder respostas{mrOk};
        EXPECT_EQ(Erro([&] { dlg->AssistenteFinishButtonClick(); }), std::nullopt);
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown()[0].text, QStringLiteral("Operação concluída com sucesso."));
    }
    EXPECT_EQ(
        Texto(QStringLiteral(
            "SELECT CONCAT_WS('|', p.Nome, p.NomeUsual, p.eCliente, f.RG, f.Sexo, e.EntidadeEstudantil_Id,"
            " e.CIENumero, e.DataEmissao, e.DataVencto) FROM Pessoa p JOIN PessoaFisica f ON f.Pessoa_Id = p.Id"
            " JOIN PessoaEstudante e ON e.Pessoa_Id = p.Id WHERE f.CPF = '111.222.333-96'")),
        QStringLiteral("CARLA MENDES SILVA|CARLA MENDES SILVA|0|998877|Feminino|981|CIE-1|2026-02-10|2027-03-31"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(s.Situacao, '/', s.Obs) FROM PessoaSituacao s JOIN PessoaFisica f"
                                   " ON f.Pessoa_Id = s.Pessoa_Id WHERE f.CPF = '111.222.333-96'")),
              QStringLiteral("Normal/Cadastro simplificado"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(h.Atributo ORDER BY h.Atributo) FROM Historico.Historico h"
                                   " JOIN PessoaEstudante e ON e.Id = h.Chave WHERE h.Entidade = 'PessoaEstudante'")),
              QStringLiteral("CIENumero,DataEmissao,DataVencto,EntidadeEstudantil_Id,Pessoa_Id"));
    // Without a locality no address is written.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM PessoaEndereco")), 0);
    // Modeless, the dialog is emptied for the next student, its handlers still bound.
    EXPECT_EQ(b.RecordCount(), 0);
    b.Insert();
    Digitar(b, "CPF_CNPJ", QString::fromLatin1(kCpfEstudante));
    EXPECT_EQ(Campo(b, "CIENumero"), QStringLiteral("CIE-77"));
}

// A known person without a card gets one and keeps its situation; the history shows the newest
// audit rows of the person and its card, seven at most.
TEST_F(Estudante, CartaoDePessoaConhecida)
{
    auto dlg = Dialogo();
    DataSet& b = *dlg->cdsPessoa;
    Digitar(b, "CPF_CNPJ", QString::fromLatin1(kCpfSemCartao));
    Digitar(b, "EntidadeEstudantil_Id", QStringLiteral("982"));
    Digitar(b, "CIENumero", QStringLiteral("CIE-9"));
    Digitar(b, "DataEmissao", QStringLiteral("20/12/2025"));
    {
        KyMessageResponder respostas{mrOk};
        EXPECT_EQ(Erro([&] { dlg->AssistenteFinishButtonClick(); }), std::nullopt);
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', EntidadeEstudantil_Id, CIENumero, DataVencto)"
                                   " FROM PessoaEstudante WHERE Pessoa_Id = 9801")),
              QStringLiteral("982|CIE-9|2026-03-31"));
    EXPECT_EQ(Texto(QStringLiteral("SELECT GROUP_CONCAT(Situacao) FROM PessoaSituacao WHERE Pessoa_Id = 9801")),
              QStringLiteral("Idoso"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Pessoa WHERE Id = 9801 AND eCliente = 1")), 1)
        << "an existing person's client flag stays";

    const int fisica = Contar(QStringLiteral("SELECT Id FROM PessoaFisica WHERE Pessoa_Id = 9801"));
    const int cartao = Contar(QStringLiteral("SELECT Id FROM PessoaEstudante WHERE Pessoa_Id = 9801"));
    auto historico = HistoricoPessoaBeneficio(kyforms::DmDeTeste().Connection, QStringLiteral("PessoaEstudante"), 9801,
                                              fisica, cartao, 7);
    EXPECT_EQ(historico->RecordCount(), 5) << "the card's five columns; the person's data were not changed";
    EXPECT_EQ(historico->FieldByName(QStringLiteral("Entidade")).AsString(), QStringLiteral("PessoaEstudante"));
}

// The ticket sales reach the dialog through their service once ticket management registered it:
// the modal run saves and answers true, after which the passenger is a student; Cancel answers
// false and writes nothing.
TEST_F(Estudante, ServicoDaVenda)
{
    ASSERT_TRUE(TServico<IPessoaEstudante>::Registrado());
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFPessoaEstudanteDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->Assistente->clickButton(K::Cancel);
        kyforms::Processar();
        closeIfOpen(*dlg);
    });
    EXPECT_FALSE(TServico<IPessoaEstudante>::Obter().ExecutarPessoaEstudanteDlg());

    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<TFPessoaEstudanteDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        DataSet& b = *dlg->cdsPessoa;
        b.EnsureEditing();
        PreencherNovo(b);
        Digitar(b, "EntidadeEstudantil_Id", QStringLiteral("981"));
        Digitar(b, "DataEmissao", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        KyMessageResponder respostas{mrOk};
        dlg->Assistente->clickButton(K::Finish);
        kyforms::Processar();
        closeIfOpen(*dlg);
    });
    EXPECT_TRUE(TServico<IPessoaEstudante>::Obter().ExecutarPessoaEstudanteDlg());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();

    TEstadoConfirmacao estado;
    estado.TipoBilhete = QStringLiteral("Estudante parcial");
    TIdentificacaoPassageiro ident{estado};
    TKyClientDataSet cds;
    CriarCamposPassagem(cds);
    cds.Append();
    EXPECT_EQ(
        Erro([&] { ident.PassageiroCPFSetText(cds.FieldByName("Passageiro_CPF"), QString::fromLatin1(kCpfNovo)); }),
        std::nullopt);
    EXPECT_EQ(cds.FieldByName("Passageiro_Nome").AsString(), QStringLiteral("CARLA MENDES SILVA"));
}

// The entities registry: ordered by code, typed text in upper case, a new entity audited.
TEST_F(Estudante, CadastroDeEntidades)
{
    TFCadEntidadeEstudantil* tela = ExibirCadEntidadeEstudantil();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->Grid->CharCase(), ecUpperCase);
    DataSet& m = *tela->dsMestre;
    EXPECT_EQ(m.RecordCount(), 2);
    EXPECT_EQ(m.FieldByName(QStringLiteral("Id")).AsInteger(), 981);
    EXPECT_EQ(m.FieldByName(QStringLiteral("Id")).DisplayLabel(), QStringLiteral("Código"));
    m.Append();
    m.FieldByName(QStringLiteral("Nome")).setText(QStringLiteral("GREMIO ESTUDANTIL"));
    EXPECT_TRUE(Erro([&] { m.Post(); }).has_value()) << "the short name is required";
    m.FieldByName(QStringLiteral("NomeUsual")).setText(QStringLiteral("GE"));
    m.Post();
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM EntidadeEstudantil e JOIN Historico.Historico h"
                              " ON h.Entidade = 'EntidadeEstudantil' AND h.Chave = e.Id WHERE e.NomeUsual = 'GE'")),
        2);
}

} // namespace
} // namespace beneficiosEstudante
