// The registrations deleted at the customer's request: the period and its checks, each filter
// alone (the whole stored system text compared though the list shows 15 characters), ages at a
// birthday's edge counted to the deletion's day, a person without address; no column naming
// anyone and no personal-data log row; the locality locking the state and the state found in
// two countries chosen from a list.

#include "CadastroExcluidoLGPD.h"
#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyJvWizard.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyTestDb.h"
#include "KywwDBDateTimePicker.h"
#include "uRelCadastroExcluidoLGPD.h"

#include <QAbstractItemView>
#include <QDialog>

#include <gtest/gtest.h>

namespace testes_lgpd {

using kyforms::Erro;

// The connection of the test data module, asked for at each call and not kept, since
// TearDownTestSuite releases that module after the suite's last test.
SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

TDateTime Dia(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

class CadastroExcluido : public ::testing::Test {
protected:
    // The data module outlives the single test and goes once with the suite, while the forms go
    // after each test, even one that an ASSERT ended early.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }
    void TearDown() override { kyforms::LiberarForms(); }
    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        // Rows go in parents first, so that each Id named by a later row exists already. Ana's
        // 'Normal' row of 2020 must not be listed, and the company's deletion of 1 April falls one
        // day past the period of Marco(). Every person's name holds SECRET, the text that the
        // first test looks for in the columns.
        KyTestDb::instance().exec(QStringList{
            "INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'BRASIL', 'BR'), (2, 'PARAGUAI', 'PY')",
            "INSERT INTO UF (Id, Sigla, Nome, Pais_Id) VALUES (1, 'SC', 'SANTA CATARINA', 1), (2, 'RS', 'RIO GRANDE "
            "DO SUL', 1), (3, 'AM', 'AMAZONAS', 1), (4, 'AM', 'ALTO PARANÁ', 2)",
            "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'Joinville', 1), (2, 'Torres', 2)",
            "INSERT INTO Pessoa (Id, Tipo, Nome) VALUES (1, 'Fisica', 'ANA SECRETA'), (2, 'Fisica', 'BRUNO SECRETO'),"
            " (3, 'Fisica', 'CARLA SECRETA'), (4, 'Juridica', 'EMPRESA SECRETA')",
            // Ana turns 30 on the day of her deletion, Bruno 40 the day after his.
            "INSERT INTO PessoaFisica (Pessoa_Id, Sexo, DataNascimento) VALUES (1, 'Feminino', '1995-03-10'),"
            " (2, 'Masculino', '1985-03-11'), (3, 'Feminino', '2000-01-01')",
            // Ana's first address is in Joinville, her second in Torres; Carla has none.
            "INSERT INTO PessoaEndereco (Id, Pessoa_Id, Tipo, Localidade_Id) VALUES (10, 1, 'Residencial', 1),"
            " (11, 1, 'Comercial', 2), (12, 2, 'Residencial', 2)",
            "INSERT INTO PessoaSituacao (Pessoa_Id, Situacao, DataSituacao, HoraSituacao, Sistema) VALUES"
            " (1, 'Normal', '2020-01-01', '08:00:00', NULL),"
            " (1, 'Excluído', '2025-03-10', '14:20:00', 'E-commerce'),"
            " (2, 'Excluído', '2025-03-10', '09:05:00', 'Parceiro +370 integração nova'),"
            " (3, 'Excluído', '2025-03-12', '10:00:00', 'Tramela ZoriDiruvi'),"
            " (4, 'Excluído', '2025-04-01', '10:00:00', 'Tramela PDV')",
        });
    }
    // Turns each row into one text, its columns joined by '|' in the order of the query, so an
    // added, lost or moved column fails the comparison. An empty field leaves nothing after its
    // bar, as in the closing "||" of Carla, who has neither locality nor state.
    static QStringList Linhas(const TFiltroCadastroExcluido& f)
    {
        auto q = BuscarCadastrosExcluidos(C(), f);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList c;
            // The moment of deletion gets a fixed format here, so that the expected text does not
            // depend on how the field shows a date.
            for (const auto& campo : q->Fields())
                c << (campo->FieldName() == QLatin1String("DataHoraDaExclusao")
                          ? campo->AsDateTime().toQDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                          : campo->AsString());
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    // March 2025 with both end days given and the other filters left at their defaults. It takes
    // in the first three people and leaves out the company.
    static TFiltroCadastroExcluido Marco() { return {.DataInicial = Dia(2025, 3, 1), .DataFinal = Dia(2025, 3, 31)}; }
};

TEST_F(CadastroExcluido, FiltrosIdadesEEnderecoSemIdentificarNinguem)
{
    // Born on 1995-03-10 and deleted on 2025-03-10, Ana has just turned 30. Her place comes from
    // address 10, not 11, and the stored 'Joinville' is expected in capitals.
    const QString ana = QStringLiteral("2025-03-10 14:20:00|E-commerce|30|Feminino|JOINVILLE|SC");
    // 2025 less 1985 gives 40, but the birthday of 11 March is still a day away, so 39. The 15
    // characters of the system end at the first letter of "integração".
    const QString bruno = QStringLiteral("2025-03-10 09:05:00|Parceiro +370 i|39|Masculino|TORRES|RS");
    const QString carla = QStringLiteral("2025-03-12 10:00:00|Tramela ZoriDir|25|Feminino||");
    // Each call starts from a new Marco(), so a case changes only what its own lambda sets and
    // nothing passes on to the next one.
    const auto com = [](auto mudar) {
        TFiltroCadastroExcluido f = Marco();
        mudar(f);
        return f;
    };
    // The order inside each expected list counts too: Bruno at 09:05 comes before Ana at 14:20 of
    // the same day. Ana's second address is in Torres, yet the filter on locality 2 must find
    // Bruno alone.
    const struct {
        const char* Nome;
        TFiltroCadastroExcluido Filtro;
        QStringList Linhas;
    } casos[] = {
        {"o período todo, pela hora", Marco(), {bruno, ana, carla}},
        {"um dia só", com([](auto& f) { f.DataInicial = f.DataFinal = Dia(2025, 3, 12); }), {carla}},
        {"sistema", com([](auto& f) { f.Sistema = QStringLiteral("E-commerce"); }), {ana}},
        // The list's 15 characters find nothing: the whole text is compared.
        {"sistema cortado", com([](auto& f) { f.Sistema = QStringLiteral("Parceiro +370 i"); }), {}},
        {"idade no aniversário", com([](auto& f) { f.Idade = 30; }), {ana}},
        {"idade na véspera", com([](auto& f) { f.Idade = 39; }), {bruno}},
        {"gênero", com([](auto& f) { f.Genero = QStringLiteral("Feminino"); }), {ana, carla}},
        {"localidade do primeiro endereço", com([](auto& f) { f.Localidade_Id = 2; }), {bruno}},
        {"UF", com([](auto& f) { f.UF_Sigla = QStringLiteral("SC"); }), {ana}},
    };
    // EXPECT lets the cases after a failed one run, and the printed name tells which one failed.
    for (const auto& c : casos) {
        EXPECT_EQ(Linhas(c.Filtro), c.Linhas) << c.Nome;
    }
    // No column holds a name.
    for (const QString& l : Linhas(Marco()))
        EXPECT_FALSE(l.contains(QStringLiteral("SECRET"))) << l.toStdString();
}

TEST_F(CadastroExcluido, TelaConfereOPeriodoCarregaENaoGravaLog)
{
    kyforms::Mensagens msgs;
    TFRelCadastroExcluidoLGPD* f = ExibirRelCadastroExcluidoLGPD();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Relatório de cadastros excluídos por solicitação do cliente - LGPD"));
    EXPECT_EQ(f->edtDataInicial->Date(), TDateTime::today());
    f->edtDataInicial->setDate(Dia(2025, 3, 31));
    f->edtDataFinal->setDate(Dia(2025, 3, 1));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Período inválido para a data de registro."));
    // An empty start is a missing parameter and gets its own message, apart from that of a
    // reversed period.
    f->edtDataInicial->setDate(TDateTime());
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Parâmetros insuficientes para esta operação.\rÉ obrigatório informar um período de "
                             "registro."));
    // A valid period, but the stored deletions are of March and April, so the search finds nothing
    // and the wizard must stay on pagMestre.
    f->edtDataInicial->setDate(Dia(2025, 5, 1));
    f->edtDataFinal->setDate(Dia(2025, 5, 31));
    EXPECT_EQ(Erro([&] { f->Assistente->selectNextPage(); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
    EXPECT_EQ(f->Assistente->activePage(), f->pagMestre);

    // The locality names its state, which it locks; emptied, both go and the state opens again.
    f->edtLocalidade_Id->setText(QStringLiteral("9"));
    EXPECT_EQ(Erro([&] { f->edtLocalidade_Id->Validate(); }),
              QStringLiteral("Localidade não cadastrada ou indisponivel: 9"));
    f->edtLocalidade_Id->setText(QStringLiteral("1"));
    f->edtLocalidade_Id->Validate();
    EXPECT_EQ(f->edtLocalidade_Nome->Text(), QStringLiteral("JOINVILLE"));
    EXPECT_EQ(f->edtUF_Sigla->Text(), QStringLiteral("SC"));
    EXPECT_TRUE(f->edtUF_Sigla->ReadOnly());
    f->edtLocalidade_Id->setText(QString());
    f->edtLocalidade_Id->Validate();
    EXPECT_EQ(f->edtUF_Sigla->Text(), QString());
    EXPECT_FALSE(f->edtUF_Sigla->ReadOnly());

    f->edtDataInicial->setDate(Dia(2025, 3, 1));
    f->edtDataFinal->setDate(Dia(2025, 3, 31));
    // Index 2 must act as Feminino: of the three deletions in March, Ana's and Carla's remain,
    // hence the 2 records below. Masculino would give 1 and no filter 3.
    f->cbxGenero->setItemIndex(2);
    // Erro gives nullopt when nothing was raised. ASSERT is used because the checks below read a
    // result that this step has to produce.
    ASSERT_EQ(Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagResultado);
    EXPECT_EQ(f->cdsResultado->RecordCount(), 2);
    // The cursor stands on the first row, Ana's of 10 March, ahead of Carla's of 12 March.
    EXPECT_EQ(f->cdsResultado->FieldByName("IdadeDaPessoa").AsInteger(), 30);
    // The whole table is counted, which works because SetUp resets the database and inserts no log
    // row itself.
    EXPECT_EQ(KyScalar(C(), QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD")).toInt(), 0);
}

TEST_F(CadastroExcluido, UFDeDoisPaisesEscolhidaNaLista)
{
    TFRelCadastroExcluidoLGPD* f = ExibirRelCadastroExcluidoLGPD();
    f->edtUF_Sigla->setText(QStringLiteral("RJ"));
    EXPECT_EQ(Erro([&] { f->edtUF_Sigla->Validate(); }),
              QStringLiteral("Unidade federativa não cadastrada ou indisponível: RJ"));
    // "AM" stands in Brazil and in Paraguay: the second row chosen.
    whenModal([](QWidget* w) {
        auto* grade = w->findChild<QAbstractItemView*>();
        ASSERT_NE(grade, nullptr);
        // Rows count from 0, so index 1 is the second one. It must be made current before the
        // Return key, which takes the current row.
        grade->setCurrentIndex(grade->model()->index(1, 0));
        QTest::keyClick(grade, Qt::Key_Return);
    });
    f->edtUF_Sigla->setText(QStringLiteral("AM"));
    // The handler has to be set before this call, because Validate opens the list and comes back
    // only once it is closed.
    f->edtUF_Sigla->Validate();
    EXPECT_EQ(f->edtUF_Nome->Text(), QStringLiteral("ALTO PARANÁ"));
    // Cancelled, the choice stops silently.
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // The field still holds AM from the first choice; emptied first, the same code is a new entry
    // again.
    f->edtUF_Sigla->setText(QString());
    f->edtUF_Sigla->setText(QStringLiteral("AM"));
    // Erro gives this text for a stop without a message, as distinct from nullopt, which means
    // that nothing was raised.
    EXPECT_EQ(Erro([&] { f->edtUF_Sigla->Validate(); }), QStringLiteral("(abort)"));
}

} // namespace testes_lgpd
