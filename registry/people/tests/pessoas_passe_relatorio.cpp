// The pass report: the typed institution and beneficiary, the period check, and report 165 (the
// demo's own layout) printed to a text file with exactly the parameters given, each print
// written to the personal-data access log.

#include "uRSImprimirZeos.h"
#include "uRelPessoaPasse.h"

#include "KyDBClient.h"
#include "pessoas_passe_apoio.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace passeTestes {

using lugares::Contar;
using lugares::Erro;
using lugares::Texto;

// Each test gets a fresh fixture object, so it starts with its own empty folder and with report
// 165 loaded again into the test database.
class RelPasse : public PasseTeste {
protected:
    void SetUp() override
    {
        PasseTeste::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test tries to print
        // into a folder that could not be created.
        ASSERT_TRUE(pasta.isValid());
        // At the console the folder browser opens on the whole computer.
        qputenv("ClientName", "Console");
        // An assertion that fails inside this call ends only that function, but the failure still
        // counts as fatal for the test, and the body is not run.
        AplicarLayoutDaDemo();
    }

    // The statements of report 165 in the demo's report file, run as the demo runs them.
    static void AplicarLayoutDaDemo()
    {
        QFile arquivo(KyTestDb::sourceDir() + QStringLiteral("/db/demo/04-reports.sql"));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QString sql = QString::fromUtf8(arquivo.readAll());
        // The wanted part of the script is found by literal text. If the guard statement for 165
        // is reworded there, indexOf gives -1 and the assertion below stops the setup.
        const qsizetype inicio =
            sql.indexOf(QStringLiteral("SET @novo = NOT EXISTS (SELECT 1 FROM qbx.GeraLst WHERE Numero = 165);"));
        // The search for the end starts at inicio, so an earlier occurrence of the same heading is
        // not taken as the end.
        const qsizetype fim = sql.indexOf(QStringLiteral("-- The report generator"), inicio);
        ASSERT_GE(inicio, 0);
        ASSERT_GT(fim, inicio);
        QStringList comandos;
        // Statements are cut at a semicolon that ends a line. One inside a line does not split,
        // but a text literal holding a semicolon and a line break would be cut in two.
        for (const QString& c : sql.mid(inicio, fim - inicio).split(QStringLiteral(";\n")))
            if (!c.trimmed().isEmpty())
                comandos << c;
        // The first statement sets the session variable @novo, so the list must run in file order
        // on one connection for a later statement to see it.
        KyTestDb::instance().exec(comandos);
    }

    // Prints through the report's own dialog into a text file of the test's folder; its text.
    QString ImprimirEmArquivo(TFRelPessoaPasse* form, const QString& nome)
    {
        // The answer is arranged before Imprimir opens the dialog. The lambda may hold nome by
        // reference because this method is still running when the dialog is answered.
        whenModal([this, nome](QWidget* w) {
            auto* impressao = qobject_cast<TFRSImprimirZeos*>(w);
            if (!impressao) {
                ADD_FAILURE() << "no print dialog";
                return;
            }
            EXPECT_EQ(impressao->Layout().Numero, 165);
            impressao->chkSalvarArquivo->setChecked(true);
            impressao->chkVisualizar->setChecked(false);
            // The reply for name and folder has to be ready before the click that asks for them.
            answerNameAndFolder(nome, pasta.path(), impressao);
            impressao->btnImprimir->click();
            // Pending events are handled before closeIfOpen, which ends a dialog that the print
            // left open, so that Imprimir can return.
            lugares::Processar();
            closeIfOpen(*impressao);
        });
        form->Imprimir();
        QFile f(pasta.filePath(nome + QStringLiteral(".txt")));
        // A missing file gives an empty text. The report test then fails its comparison, since
        // each of its cases expects at least one pass number.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // QTemporaryDir deletes the folder and the printed files when the fixture is destroyed.
    QTemporaryDir pasta;
};

// The institution is a legal person and the beneficiary any person, each found by its id or
// refused; an empty id clears the name.
TEST_F(RelPasse, InstituicaoEBeneficiarioDigitados)
{
    TFRelPessoaPasse* form = ExibirRelPessoaPasse();
    TKyClientDataSet* p = form->cdsParametros;
    // Both opening values mean "no filter": the last case of the next test uses them and gets all
    // four passes.
    EXPECT_EQ(p->FieldByName(QStringLiteral("Tipo")).AsString(), QStringLiteral("Todos"));
    EXPECT_EQ(p->FieldByName(QStringLiteral("Situacao")).AsString(), QStringLiteral("Todas"));
    Field& instituicao = p->FieldByName(QStringLiteral("Instituicao_Id"));
    Field& beneficiario = p->FieldByName(QStringLiteral("Beneficiario_Id"));
    // 9963 is a known person, accepted as beneficiary in the next test, so it is refused here for
    // its kind and not for a missing row.
    EXPECT_EQ(Erro([&] { instituicao.setText(QStringLiteral("9963")); }),
              QStringLiteral("Instituição não cadastrada ou indisponível: 9963"));
    // Text that is no number ends in the same message, with the typed text repeated as it is.
    EXPECT_EQ(Erro([&] { instituicao.setText(QStringLiteral("x1")); }),
              QStringLiteral("Instituição não cadastrada ou indisponível: x1"));
    // The blanks around the id are ignored, so " 9961 " finds the same institution as "9961".
    instituicao.setText(QStringLiteral(" 9961 "));
    EXPECT_EQ(p->FieldByName(QStringLiteral("Instituicao_Nome")).AsString(),
              QStringLiteral("ZZ ASSOCIACAO DOS PASSES"));
    instituicao.setText(QString());
    EXPECT_TRUE(instituicao.IsNull() && p->FieldByName(QStringLiteral("Instituicao_Nome")).IsNull());
    EXPECT_EQ(Erro([&] { beneficiario.setText(QStringLiteral("777777")); }),
              QStringLiteral("Beneficiário não cadastrado ou indisponível: 777777"));
    // 9962 is an institution too, which shows that the beneficiary is not limited to natural
    // persons.
    beneficiario.setText(QStringLiteral("9962"));
    EXPECT_EQ(p->FieldByName(QStringLiteral("Beneficiario_Nome")).AsString(), QStringLiteral("ZZ OUTRA INSTITUICAO"));
}

// Report 165 prints the passes the given parameters select, and nothing the others would; each
// print leaves one access-log row, a refused period none.
TEST_F(RelPasse, Relatorio165ComOsParametros)
{
    // The trailing underscore keeps this local type from hiding the fixture's Passe(), which the
    // loop below calls.
    struct Passe_ {
        const char* numero;
        int instituicao;
        int beneficiario;
        const char* tipo;
        const char* emissao;
        std::vector<const char*> situacoes;
    };
    for (const Passe_& p :
         {Passe_{"RA001", kInstituicao, kBeneficiario, "Deficiente", "2026-02-10", {"Normal", "Bloqueado"}},
          Passe_{"RB002", kInstituicao, kOutroBeneficiario, "Normal", "2026-02-11", {"Normal"}},
          Passe_{"RC003", kOutraInstituicao, kBeneficiario, "Deficiente", "2026-02-12", {"Normal"}},
          Passe_{"RD004", kInstituicao, kBeneficiario, "Deficiente", "2025-12-31", {"Normal"}}}) {
        const int id = Passe(p.numero, p.instituicao, false, p.beneficiario, p.tipo);
        KyExecSQL(C(), QStringLiteral("UPDATE PessoaPasse SET DataEmissao = :D WHERE Id = :Id"),
                  {{"D", QString::fromLatin1(p.emissao)}, {"Id", id}});
        // The situations are added in list order, so for RA001 "Bloqueado" comes after "Normal"
        // and is the current one.
        for (const char* s : p.situacoes)
            Situacao(id, s);
    }
    const QString acessos =
        QStringLiteral("SELECT COUNT(*) FROM LogSistemaLGPD WHERE Operacao = 'LGPD - Visualizou o relatório'");
    TFRelPessoaPasse* form = ExibirRelPessoaPasse();
    TKyClientDataSet* ds = form->cdsParametros;
    // A null pointer becomes a null value, which leaves that end of the period open.
    const auto data = [](const char* d) {
        return d ? Variant(TDateTime::fromQDate(QDate::fromString(QString::fromLatin1(d), Qt::ISODate)))
                 : Variant::null();
    };

    // The period runs backwards, from 28 to 1 February. No dialog answer is arranged, because the
    // refusal must come before the print dialog opens.
    ds->FieldByName(QStringLiteral("DataInicial")).setValue(data("2026-02-28"));
    ds->FieldByName(QStringLiteral("DataFinal")).setValue(data("2026-02-01"));
    EXPECT_EQ(Erro([&] { form->Imprimir(); }), QStringLiteral("Período inválido."));
    EXPECT_EQ(Contar(acessos), 0);

    struct Caso {
        const char* instituicao;
        const char* beneficiario;
        const char* tipo;
        const char* situacao;
        const char* inicio;
        const char* fim;
        const char* impressos; // the numbers printed, in order
    };
    // In the first case RB002 falls out by its type, RC003 by its institution and RD004 by its
    // date of 2025-12-31, leaving RA001. The expected order follows the institution before the
    // number: RC003 belongs to the other institution and so comes after RD004.
    const Caso casos[] = {
        {"9961", "", "Deficiente", "Todas", "2026-02-01", "2026-02-28", "RA001"},
        // The current situation is the newest one: RA001 is blocked now.
        {"", "9963", "Todos", "Normal", nullptr, nullptr, "RD004,RC003"},
        {"", "", "Normal", "Todas", nullptr, "2026-02-11", "RB002"},
        {"", "", "Todos", "Todas", nullptr, nullptr, "RA001,RB002,RD004,RC003"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        ds->EnsureEditing();
        // An empty text clears the id left by the case before, so no filter carries over.
        ds->FieldByName(QStringLiteral("Instituicao_Id")).setText(QString::fromLatin1(c.instituicao));
        ds->FieldByName(QStringLiteral("Beneficiario_Id")).setText(QString::fromLatin1(c.beneficiario));
        ds->FieldByName(QStringLiteral("Tipo")).setAsString(QString::fromLatin1(c.tipo));
        ds->FieldByName(QStringLiteral("Situacao")).setAsString(QString::fromLatin1(c.situacao));
        ds->FieldByName(QStringLiteral("DataInicial")).setValue(data(c.inicio));
        ds->FieldByName(QStringLiteral("DataFinal")).setValue(data(c.fim));
        const QString texto = ImprimirEmArquivo(form, QStringLiteral("passes%1").arg(n++));
        QStringList impressos;
        // Each number found is stored behind its position, padded to eight digits so that sorting
        // as text follows the print order. Position 950 becomes "00000950" and sorts before
        // "00001200"; unpadded, "1200" would come first.
        for (const char* numero : {"RA001", "RB002", "RC003", "RD004"})
            if (const qsizetype em = texto.indexOf(QString::fromLatin1(numero)); em >= 0)
                impressos << QStringLiteral("%1:%2").arg(em, 8, 10, QLatin1Char('0')).arg(QString::fromLatin1(numero));
        impressos.sort();
        for (QString& i : impressos)
            i = i.section(QLatin1Char(':'), 1);
        EXPECT_EQ(impressos.join(QLatin1Char(',')), QString::fromLatin1(c.impressos));
    }
    // The first case printed the institution's header and the blocked pass's row.
    EXPECT_EQ(Contar(acessos), 4);
    // CONCAT_WS skips nulls, so IFNULL is needed to show that the row names no person. A report on
    // many passes is logged without a Pessoa_Id.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT_WS('|', IFNULL(Pessoa_Id, 'nulo'), Usuario_Id, Sistema, Operacao, Texto)"
                             " FROM LogSistemaLGPD WHERE Operacao = 'LGPD - Visualizou o relatório' LIMIT 1")),
        QStringLiteral("nulo|9970|Tramela ZoriDiruvi|LGPD - Visualizou o relatório|Relatório de passes"));
    QFile primeiro(pasta.filePath(QStringLiteral("passes0.txt")));
    ASSERT_TRUE(primeiro.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(primeiro.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("ZZ ASSOCIACAO DOS PASSES")));
    // The flexible runs of blanks allow for column padding. The issue date 2026-02-10 is printed
    // as 10/02/2026, and the situation is the newest one, "Bloqueado".
    EXPECT_TRUE(texto.contains(
        QRegularExpression(QStringLiteral("RA001 +Deficiente +ZZ BENEFICIARIA UM +10/02/2026 +Bloqueado +Nao"))))
        << texto.toStdString();
}

} // namespace passeTestes
