#pragma once

// The details dialog of the sales statements: the caller's open dataset in a grid, with the
// footer's count and money sums when asked and grouped by its first two columns when asked, the
// grid's copy and count menu, "&Exportar" and "&Fechar". The caller owns the dataset; the dialog
// only shows it and leaves it where the user left it.

#include "uBaseDlg.h"

#include <QString>

#include <map>

class DataSet;
class TKyAgrupamentoGrade;
class TKyCheckBox;
class TKyDataSource;
class TKyDBGrid;
class TKyDBGridFooter;
class TKyGridComandos;

class TFDemoVendaPasDetalhes : public TFBaseDlg {
    Q_OBJECT
public:
    explicit TFDemoVendaPasDetalhes(QWidget* AOwner = nullptr);

    // The columns the footer counts and sums when the caller asks for totals.
    static constexpr const char* CampoContado = "Venda_Id";
    static constexpr const char* CamposSomados[] = {
        "Tarifa",           "Seguro",    "Pedagio",  "Balsa", "TaxaEmb", "IntermediacaoValor",
        "TaxaServicoValor", "Descontos", "ValorDev", "Total"};

    TKyDataSource* DataSource = nullptr;
    TKyDBGrid* cxGridVoucher = nullptr;
    TKyDBGridFooter* cxGridVoucherRodape = nullptr;
    TKyAgrupamentoGrade* cxGridVoucherGrupos = nullptr;
    TKyGridComandos* popVoucher = nullptr;
    TKyCheckBox* chkAjustarColunas = nullptr;

    // Shows the dataset with the title (also the caption) and subtitle, in a window of that size.
    // With Totais the dataset must have the counted and summed columns.
    void Preparar(DataSet& Dados, int Largura, int Altura, bool Totais, bool Agrupar, const QString& Subtitulo,
                  const QString& Titulo);

    void pagMestreStartButtonClick();
    void chkAjustarColunasClick();

private:
    // The columns' own widths, given back when "Ajustar todas as colunas" is turned off.
    std::map<QString, int> FLargurasProprias;
};

// Registers the dialog as the sales statements' details service.
void RegistrarDemoVendaPasDetalhes();
