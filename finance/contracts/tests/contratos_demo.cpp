// The demo operator's service contracts as a new user finds them: the pending one's text merged
// from its type's template and approved, the approved one back to pending with each of its titles
// withdrawn from the finance system's stand-in; the approved charter contract printed as its
// invoice with its trips, and the charter report listing the approved contracts only.

#include "Contratos.h"
#include "uContAtendimentoTerceiros.h"
#include "uContViagemEspecial.h"
#include "uRelContViagemEspecial.h"

#include "KyStdCtrls.h"
#include "TextoRtf.h"
#include "uAbridores.h"
#include "uContratos.h"

#include "financeiro_apoio.h"

#include <QFile>

namespace financeiro {
namespace {

class DemoContratos : public FinanceiroTeste {
protected:
    void PrepararBanco() override { KyTestDb::instance().loadDemo(); }
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        for (const char* a : {"actAprovarContTerceiros", "actVoltarPendenteContTerceiros"})
            kyforms::Direito(a, true);
    }
};

TEST_F(DemoContratos, MesclaAprovaEVoltaPendente)
{
    RegistrarContratos();
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirContAtendimentoTerceiros")));
    Abridor(QStringLiteral("ExibirContAtendimentoTerceiros"))();
    auto* f = FindForm<TFContAtendimentoTerceiros>();
    ASSERT_NE(f, nullptr);
    kyforms::Mensagens mensagens(mrYes);
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.TipoContrato = 'Terceiros' AND Contrato.Numero = 1"));
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    const int pendente = f->ContratoAtual();
    f->edtModeloContrato_Id->setText(
        Texto(QStringLiteral("SELECT Id FROM ModeloContrato WHERE Descricao = 'ATENDIMENTO A TERCEIROS'")));
    f->edtModeloContrato_IdValidate();
    const QString texto = TextoRtf(f->dsMestre->FieldByName(QStringLiteral("Contrato")).AsString());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("CONTRATO DE PRESTAÇÃO DE SERVIÇOS Nº 1\n"))) << texto.toStdString();
    EXPECT_TRUE(
        texto.contains(QStringLiteral("CONTRATANTE: PREFEITURA MUNICIPAL DE MORRETES, CNPJ 76.022.490/0001-29")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("(TRINTA E SEIS MIL REAIS)"))) << texto.toStdString();
    f->mniAprovarContratoClick();
    EXPECT_EQ(Texto(QStringLiteral("SELECT StatusContrato FROM Contrato WHERE Id = :Id"), {{"Id", pendente}}),
              SContratoAprovado);

    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.TipoContrato = 'Terceiros' AND Contrato.Numero = 2"));
    f->mniVoltarPendenteClick();
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("StatusContrato")).AsString(), SContratoPendente);
    EXPECT_EQ(ListaFinanceiro(
                  QStringLiteral("SELECT CONCAT(SeuNumero, ' ', Operacao, ' ', Resposta) FROM Chamada ORDER BY Id")),
              QStringLiteral("2.2-1 E OK|2.2-2 E OK|2.2-3 E OK"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT DISTINCT EnviadoZark FROM ContaReceber WHERE Numero LIKE '2.2-%'")),
              QStringLiteral("0"));
}

TEST_F(DemoContratos, ViagemEspecialImpressaComoFaturaENoRelatorio)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const auto impresso = [&pasta](int n) {
        QFile f(pasta.filePath(QStringLiteral("viagem%1.txt").arg(n)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        return QString::fromLatin1(f.readAll());
    };
    kyforms::Direito("actImprimirFatura", true);
    // At the console the folder browser opens on the whole computer.
    qputenv("ClientName", "Console");
    kyforms::Mensagens mensagens(mrNo);
    TFContViagemEspecial* f = ExibirContViagemEspecial();
    f->Filtrar(f->dsMestre, QStringLiteral("Contrato.TipoContrato = 'Viagem Especial' AND Contrato.Numero = 1"));
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    QList<int> numeros;
    ImprimirEmArquivo(numeros, pasta.path(), QStringLiteral("viagem"));
    EXPECT_FALSE(Erro([&] { f->mniImprimirFaturaClick(); }));
    EXPECT_EQ(numeros, QList<int>{116});
    // The text printer writes the letters without their accents.
    const QString fatura = impresso(1);
    for (const char* texto : {"TURISMO SERRA DO MAR LTDA.", "2.800,00", "(PRACA RUI BARBOSA)", "(HOTEL CENTRAL)",
                              "(EXPOVILLE)", "2.100,00", "700,00"})
        EXPECT_TRUE(fatura.contains(QString::fromUtf8(texto))) << texto << "\n" << fatura.toStdString();
    EXPECT_FALSE(fatura.contains(QStringLiteral("420,00"))) << "only the contract's own trips";

    // "Aprovados" at the head office: the approved contract, not the pending one.
    TFRelContViagemEspecial* r = ExibirRelContViagemEspecial();
    ImprimirEmArquivo(numeros, pasta.path(), QStringLiteral("viagem"));
    EXPECT_FALSE(Erro([&] { r->Imprimir(); }));
    EXPECT_EQ(numeros, (QList<int>{116, 73}));
    const QString relatorio = impresso(2);
    EXPECT_TRUE(relatorio.contains(QStringLiteral("2.800,00"))) << relatorio.toStdString();
    EXPECT_FALSE(relatorio.contains(QStringLiteral("420,00"))) << relatorio.toStdString();
}

} // namespace
} // namespace financeiro
