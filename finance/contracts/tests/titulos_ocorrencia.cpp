// The occurrence documents and the billing receivables report: a new document is money leaving and
// an occurrence unless changed, documents of another kind never show; the report's periods are
// checked with an empty date as the earliest one, and report 126 reaches its print dialog with
// only the parameters given.

#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uCadDocumentoFinanceiro.h"
#include "uRSImprimirZeos.h"
#include "uRelContaReceberFaturamento.h"

#include "financeiro_apoio.h"

#include <QDialog>

namespace financeiro {
namespace {

using kyforms::Processar;

class Ocorrencias : public FinanceiroTeste {};

TEST_F(Ocorrencias, SoDocumentosDeOcorrenciaComSaidaPorPadrao)
{
    Exec(QStringLiteral("INSERT INTO DocumentoFinanceiro (Descricao, TipoMovimento, TipoDocumento) VALUES"
                        " ('TARIFA BANCÁRIA', 'Saída', 'Despesa')"));
    TCadDocumentoFinanceniroOcorrencia* f = ExibirCadDocumentoFinanceiroOcorrencia();
    DataSet& m = *f->dsMestre;
    EXPECT_TRUE(m.IsEmpty());
    m.Append();
    m.FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("QUEBRA DE CAIXA"));
    m.Post();
    m.Append();
    m.FieldByName(QStringLiteral("Descricao")).setAsString(QStringLiteral("SOBRA DE CAIXA"));
    m.FieldByName(QStringLiteral("TipoMovimento")).setText(QStringLiteral("Ent"));
    m.Post();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Descricao, ' ', TipoMovimento, ' ', TipoDocumento) FROM"
                                   " DocumentoFinanceiro ORDER BY Id")),
              QStringLiteral("TARIFA BANCÁRIA Saída Despesa|QUEBRA DE CAIXA Saída Ocorrência|"
                             "SOBRA DE CAIXA Entrada Ocorrência"));
    m.Close();
    m.Open();
    EXPECT_EQ(m.RecordCount(), 2);
}

TEST_F(Ocorrencias, RelatorioComOsParametrosDados)
{
    Cadastros();
    TFRelContaReceberFaturamento* f = ExibirRelContaReceberFaturamento();
    EXPECT_EQ(f->edtDataRecebimento->Date(), TDateTime::today());
    // A receipt period with its end before its start: refused at its start date.
    f->edtRecebimentoInicial->setDate(TDateTime::fromQDate(QDate(2026, 4, 10)));
    EXPECT_EQ(Erro([&] { f->Imprimir(); }), QStringLiteral("Período inválido."));
    f->edtRecebimentoFinal->setDate(TDateTime::fromQDate(QDate(2026, 4, 30)));
    EXPECT_EQ(Erro([&] {
                  f->edtResponsavel_Codigo->setText(QStringLiteral("0009"));
                  f->edtResponsavel_Codigo->OnValidate(f->edtResponsavel_Codigo);
              }),
              QStringLiteral("Responsável não cadastrado ou indisponível: 0009"));
    f->edtResponsavel_Codigo->setText(QStringLiteral("0001"));
    f->edtResponsavel_Codigo->OnValidate(f->edtResponsavel_Codigo);
    EXPECT_EQ(f->edtResponsavel_Nome->Text(), QStringLiteral("MATRIZ"));
    f->cbxTipoContrato->setItemIndex(2);

    Exec(QStringLiteral("INSERT INTO GeraLst (Numero, Codigo, Titulo, `SQL`) VALUES (126, 126, 'Contas a receber',"
                        " 'SELECT 1')"));
    QString parametros;
    whenModal([&parametros](QWidget* w) {
        auto* impressao = qobject_cast<TFRSImprimirZeos*>(w);
        ASSERT_NE(impressao, nullptr) << "no print dialog";
        EXPECT_EQ(impressao->Layout().Numero, 126);
        const Params& p = impressao->Params();
        QStringList l;
        for (int i = 0; i < p.Count(); ++i) {
            const Param& par = p[i];
            l << par.Name() + QLatin1Char('=')
                     + (par.DataType() == ftDate ? par.AsDateTime().toQDate().toString(Qt::ISODate) : par.AsString());
        }
        parametros = l.join(QLatin1Char(' '));
        closeIfOpen(*impressao);
    });
    f->Imprimir();
    Processar();
    // The entry period left empty sends nothing of it.
    EXPECT_EQ(parametros, QStringLiteral("TipoContrato=Terceiros Situacao=1 Responsavel_Codigo=0001 "
                                         "DataRecebimento=%1 DataRecebimento_Inicial=2026-04-10 "
                                         "DataRecebimento_Final=2026-04-30")
                              .arg(TDateTime::today().toQDate().toString(Qt::ISODate)));
}

} // namespace
} // namespace financeiro
