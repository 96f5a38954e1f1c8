/*
 * Gives a BP-e reserved in contingency its series, number and key, and records and finds the sale
 * it belongs to. ReservarChaveContingencia leads: it checks the agency and company through
 * VerificarEmissaoBPe, which finds the issuer's CNPJ with PegarEmitenteBPe, then obtains the
 * series and number and builds the key. GravarVendaItemBPe writes the row that
 * PegarVendaContingenciaAlp later searches, and TextoReservaBPe words the result for the user. No
 * state is kept here between calls; the database is reached through DM.
 */
#include "ContingenciaBPe.h"

#include "DataModule.h"
#include "DataSet.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"

// Named: in a unity batch an unnamed namespace is shared with the other files of the batch.
namespace contingenciaBPe {

const QString SModoNaoHabilitado = QStringLiteral("Modo de emissão BPe não habilitado na agência %s - %s");
const QString SEmpresaNaoHabilitada = QStringLiteral("Empresa não habilitada para emissão do tipo BPe");
const QString SCNPJNaoEncontrado = QStringLiteral("CNPJ centralizador não encontrado.");

QString moeda(DataSet& Linha, const char* nome)
{
    return FormatCurr(QStringLiteral("#,##0.00"), Linha.FieldByName(QLatin1String(nome)).AsCurrency());
}

} // namespace contingenciaBPe

void PegarEmitenteBPe(const QString& AgenciaCodigo, const QString& EmpresaCodigo, QString& CNPJ, QString& CodigoUF)
{
    // Both outputs are cleared first, so a company not found is reported as blank values, not as
    // an error. The left joins keep the company when its locality or state is absent, in which
    // case the CNPJ comes alone.
    CNPJ.clear();
    CodigoUF.clear();
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT BPeEmpresa.CNPJ,
               UF.CodigoIBGE AS CodigoUF
          FROM BPeEmpresa
          LEFT JOIN Localidade ON Localidade.Id = BPeEmpresa.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
         WHERE BPeEmpresa.Id = Func_EmpresaBPe(:EmpresaCodigo, :AgenciaCodigo)
         LIMIT 1)"),
                               {{"EmpresaCodigo", EmpresaCodigo}, {"AgenciaCodigo", AgenciaCodigo}});
    // The agency comes first in this function's parameters but second in Func_EmpresaBPe. Both are
    // plain strings, so a swap would compile and go unnoticed.
    if (q->IsEmpty())
        return;
    CNPJ = q->FieldByName("CNPJ").AsString();
    CodigoUF = q->FieldByName("CodigoUF").AsString();
}

QString VerificarEmissaoBPe(const QString& Embarque_Codigo, const QString& Empresa_Codigo)
{
    using namespace contingenciaBPe;
    // The checks go from the agency, to the company at that agency, to the CNPJ, so the user is
    // told of the first thing lacking.
    if (!DM->BPeHabilitado_Seccionamento(Embarque_Codigo))
        RaiseErrorFmt(SModoNaoHabilitado, {Embarque_Codigo, DM->Seccionamento_Nome(Embarque_Codigo, false)});
    if (!DM->BPeHabilitado_EmpresaSeccionamento(Empresa_Codigo, Embarque_Codigo))
        RaiseError(SEmpresaNaoHabilitada);
    QString cnpj;
    QString codigoUF;
    PegarEmitenteBPe(Embarque_Codigo, Empresa_Codigo, cnpj, codigoUF);
    // Reduced to digits before the test, so a CNPJ holding only punctuation counts as not found
    // and the caller gets it without its mask.
    cnpj = OnlyDigits(cnpj);
    if (cnpj.isEmpty())
        RaiseError(SCNPJNaoEncontrado);
    return cnpj;
}

TChaveLinha ChaveContingencia(const QString& Empresa_Codigo, const QString& AgenciaEmitente, const QString& Origem_UF,
                              const TBPeContingencia& Reserva)
{
    TChaveLinha chave;
    chave.Empresa = Empresa_Codigo.trimmed();
    // Agency "0123" and state "SP" give the model "CON0123SP". With series "7" and number "000045"
    // the key ends in "007" and 45, so the number must be numeric text.
    chave.Modelo = QStringLiteral("CON") + AgenciaEmitente.trimmed() + Origem_UF.trimmed();
    chave.Serie = StrZero(Reserva.Serie_Codigo.trimmed(), 3);
    chave.Numero = StrToInt(Reserva.Bilhete_Numero.trimmed());
    return chave;
}

TChavePassagem ChaveContingenciaArmazenada(const TChaveLinha& Chave)
{
    return TChavePassagem::De(Chave.Empresa, Chave.Modelo, Chave.Serie, std::int64_t(Chave.Numero));
}

void ReservarChaveContingencia(const TMarcacaoLinha& Marcacao, const QString& AgenciaEmitente,
                               TBPeContingencia& Reserva, TChaveLinha& Chave)
{
    // The check raises on failure, so no series and number are requested for an agency or company
    // that cannot issue. It uses the boarding section, while the state in the key is that of the
    // origin.
    const QString cnpj = VerificarEmissaoBPe(Marcacao.Embarque_Codigo, Marcacao.Empresa_Codigo);
    DM->BPe_ConsultarSerieNumero(cnpj, Reserva); // clears the record first
    Chave = ChaveContingencia(Marcacao.Empresa_Codigo, AgenciaEmitente, DM->SeccionamentoUF(Marcacao.Origem_Codigo),
                              Reserva);
}

void GravarVendaItemBPe(int Venda_Id, int MVDQA50_Id)
{
    // BPe_Id starts as NULL because the item has no BP-e yet, and the contingency time is the
    // database server's, not the workstation's.
    KyExecSQL(DM->Connection, QStringLiteral(R"(
        INSERT INTO VendaItemBpe
           SET Venda_Id = :Venda_Id,
               MVDQA50_Id = :MVDQA50_Id,
               BPe_Id = NULL,
               DataHoraContingencia = CURRENT_TIMESTAMP)"),
              {{"Venda_Id", Venda_Id}, {"MVDQA50_Id", MVDQA50_Id}});
}

int PegarVendaContingenciaAlp(int AlpPassagem_Id)
{
    return KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT IFNULL(VendaItemBPe.Venda_Id, 0)
          FROM VendaItemBPe
          LEFT JOIN AlpPassagemReserva ON AlpPassagemReserva.MVDQA50_Id = VendaItemBPe.MVDQA50_Id
          LEFT JOIN AlpPassagemEmitida ON AlpPassagemEmitida.MVDQA50_Id = VendaItemBPe.MVDQA50_Id
          JOIN AlpPassagem ON AlpPassagem.Id = AlpPassagemReserva.AlpPassagem_Id
                           OR AlpPassagem.Id = AlpPassagemEmitida.AlpPassagem_Id
         WHERE AlpPassagem.Alp_Id = (SELECT AlpPassagem.ALP_Id FROM AlpPassagem WHERE AlpPassagem.Id = :AlpPassagem_Id)
         LIMIT 1)"),
                    {{"AlpPassagem_Id", AlpPassagem_Id}})
        .toInt();
}

QString TextoReservaBPe(DataSet& Linha, const TBPeContingencia& Reserva, const QString& DV)
{
    using namespace contingenciaBPe;
    // The values are those of the record the dataset is on, so the caller must place it on the
    // reserved line first.
    const auto texto = [&](const char* nome) { return Linha.FieldByName(QLatin1String(nome)).AsString(); };
    const TDateTime viagem = Linha.FieldByName(QStringLiteral("DataHoraViagem")).AsDateTime();
    const QStringList linhas = {
        QStringLiteral("Origem: ") + texto("Origem_Codigo"),
        QStringLiteral("Destino: ") + texto("Destino_Codigo"),
        QStringLiteral("Embarque: ") + texto("Embarque_Codigo"),
        QStringLiteral("Desembarque: ") + texto("Desembarque_Codigo"),
        QStringLiteral("Linha: ") + texto("Linha_Codigo"),
        QStringLiteral("Categoria: ") + texto("Categoria_Codigo"),
        QStringLiteral("Data e hora viagem: ") + FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), viagem),
        QStringLiteral("Poltrona: ") + QString::number(Linha.FieldByName(QStringLiteral("Poltrona")).AsInteger()),
        QStringLiteral("Tarifa: ") + moeda(Linha, "TarifaGravar") + QStringLiteral(" Seguro: ")
            + moeda(Linha, "Seguro"),
        QStringLiteral("Taxa Emb.: ") + moeda(Linha, "TaxaEmbarque") + QStringLiteral(" Adicional: ")
            + moeda(Linha, "Adicional"),
        QStringLiteral("Descontos: ") + moeda(Linha, "DescontoEfetivo"),
        QString(),
    };
    // The empty last item of the list leaves a blank line before the series. The series is shown
    // as received, without the zeros ChaveContingencia adds, and the text ends in a question, so
    // it is meant for a yes or no dialog.
    QString r = QStringLiteral("Reserva de BPe gerada com sucesso!\r\rRepasse os dados para a agência:\r");
    for (const QString& l : linhas)
        r += l + QStringLiteral("\r\n");
    return r + QStringLiteral("Série: ") + Reserva.Serie_Codigo + QStringLiteral(" | Número: ") + Reserva.Bilhete_Numero
           + QStringLiteral(" | DV: ") + DV + QStringLiteral("\r\rOs dados foram repassados para agência?");
}
