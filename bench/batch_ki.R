# The same job in R as `zentu-cli stapel`, reduced to the confidence
# interval: read the case file, compute every KI row's interval (both methods,
# the scale's mean and SD, the critical z of the level and sidedness)
# vectorised, write the table. Usage: Rscript batch_ki.R IN OUT
args <- commandArgs(trailingOnly = TRUE)
d <- read.csv2(args[1], colClasses = "character", na.strings = character(0))
num <- function(x) as.numeric(sub(",", ".", x, fixed = TRUE))
means <- c(iq = 100, t = 50, sw = 100, stanine = 5, sten = 5.5, centil = 5)
sds <- c(iq = 15, t = 10, sw = 10, stanine = 2, sten = 2, centil = 2)
scale <- ifelse(d$skala == "", "iq", d$skala)
m <- ifelse(scale == "rohwert", num(d$mittelwert), means[scale])
s <- ifelse(scale == "rohwert", num(d$sd), sds[scale])
level <- ifelse(d$niveau == "", 95, num(d$niveau)) / 100
twoSided <- d$seitigkeit != "einseitig"
z <- qnorm(ifelse(twoSided, 1 - (1 - level) / 2, level))
x <- num(d$wert1)
rel <- num(d$rel1)
regression <- d$methode == "regression"
centre <- ifelse(regression, m + rel * (x - m), x)
se <- ifelse(regression, s * sqrt(rel * (1 - rel)), s * sqrt(1 - rel))
ki <- d$analyse == "ki"
d$untergrenze <- ifelse(ki, round(centre - z * se, 2), NA)
d$obergrenze <- ifelse(ki, round(centre + z * se, 2), NA)
write.csv2(d, args[2], row.names = FALSE, na = "")
