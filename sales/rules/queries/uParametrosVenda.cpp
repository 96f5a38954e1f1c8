/*
 * Gives the sale queries their section edits and two lookups. A section's name arrives by two
 * paths: a typed code has it read when the edit validates, while the search sets code and name
 * together and marks the code validated. The edits belong to the caller, whose pointers are filled
 * when the layout is built.
 */
#include "uParametrosVenda.h"

#include "DataModule.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"
#include "uConsHorarioItens.h"

std::vector<TKyLayoutRow> LinhasSecaoVenda(std::deque<QByteArray>& Nomes, const char* Prefixo, const char* Rotulo,
                                           TNotifyEvent Busca, TKyComboEdit** Codigo, TKyEdit** Nome)
{
    // The row takes bare pointers into these strings, so Nomes has to live as long as they are
    // used. A deque growing at its end leaves earlier elements in place. Prefixo "Origem" gives
    // edtOrigem_Codigo.
    const char* codigo = Nomes.emplace_back(QByteArray("edt") + Prefixo + "_Codigo").constData();
    const char* nome = Nomes.emplace_back(QByteArray("edt") + Prefixo + "_Nome").constData();
    return LinhasCodigoNome({.Kind = ckComboEdit,
                             .Name = codigo,
                             .Caption = Rotulo,
                             .Width = 6,
                             .OnButtonClick = std::move(Busca),
                             .StrZero = 4,
                             .OnValidate =
                                 [Codigo, Nome](QObject*) {
                                     // The lambda holds the addresses of the caller's pointers and
                                     // follows them only on validation, since the edits don't
                                     // exist yet here.
                                     const QString c = (*Codigo)->Text().trimmed();
                                     (*Nome)->setText(c.isEmpty() ? QString() : DM->Seccionamento_Nome(c, false));
                                 },
                             .Into = Codigo},
                            nome, Nome);
}

void BuscarSecaoVenda(TKyComboEdit* Codigo, TKyEdit* Nome, bool Agencia)
{
    TSeccionamento s;
    // A search closed without a choice leaves code and name untouched.
    if (!(Agencia ? GetBusca().SeccionamentoAgencia(s, false) : GetBusca().Seccionamento(s, false)))
        return;
    Codigo->setText(s.Codigo);
    Nome->setText(s.Nome);
    Codigo->setValidated(true);
}

QString DescricaoTipoVeiculoLinha(const QString& Linha_Codigo, const QString& TipoVeiculo_Id)
{
    bool ok = false;
    const int id = TipoVeiculo_Id.trimmed().toInt(&ok);
    // Blank or non-numeric text gives a null string without a query.
    if (!ok)
        return QString();
    return KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT TipoVeiculo.Descricao_Empresa
          FROM Linha
          JOIN PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = VeiculoPoderConcedente.TipoVeiculo_Id
         WHERE Linha.Codigo = :Linha_Codigo AND TipoVeiculo.Id = :TipoVeiculo_Id
         LIMIT 1)"),
                    {{"Linha_Codigo", Linha_Codigo.trimmed()}, {"TipoVeiculo_Id", id}})
        .toString();
}

bool DireitoRegraDesconto()
{
    return itensConsulta::Direito("mniRegraDesconto");
}
